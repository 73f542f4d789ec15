#pragma once

#include "ui/entry/lastjournalnumber.h"
#include "ui/shell/functionscreen.h"

#include <QDate>
#include <QStringList>
#include <functional>

class AmountEdit;
class CodePageLineEdit;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TDataModule1;
class TForm12;
struct AppState;

// The frame every booking screen shares: the main screen's title, numbered instructions, the
// date, description and amount fields, "LAATSTE BOEKSTUKNR.", "Doorboeken" governed by an enable
// rule checked every 500 ms, "Help", "Sluit venster", shortcut buttons to sibling screens, and
// the confirmation popup after a booking. A screen adds its account panels to accountArea() and
// supplies the rule, the booking and the balance refresh. Tab runs from the entry fields through
// the account panels to "Doorboeken", "Help", "Sluit venster" and the shortcuts.
class EntryScreen : public FunctionScreen {
    Q_OBJECT
public:
    EntryScreen(TDataModule1& data, AppState& state, const QString& caption,
                const QStringList& instructions, QWidget* parent = nullptr);

    // Adds a button under "Snelkoppelingen naar:".
    QPushButton* addShortcut(const QString& caption, std::function<void()> open);

    QDateEdit* dateField() const { return date_; }
    CodePageLineEdit* descriptionField() const { return description_; }
    AmountEdit* amountField() const { return amount_; }
    QPushButton* bookButton() const { return book_; }
    QLabel* lastJournalNumberLabel() const { return lastJournalNumber_->figure(); }
    TForm12* popup() const { return popup_; }

protected:
    TDataModule1& data() { return data_; }
    AppState& state() { return state_; }
    QHBoxLayout* accountArea() const { return accountArea_; }

    // The amount typed, 0 when the field holds no whole amount.
    double amount() const;
    bool amountIsNonZero() const;

    // Whether "Doorboeken" may be pressed now.
    virtual bool bookingAllowed() const = 0;
    // Books what the screen holds; runs only when bookingAllowed() holds.
    virtual void book() = 0;
    // Names and balances of the screen's accounts.
    virtual void refreshBalances() = 0;
    // Runs when the screen is shown, after the balances are refreshed.
    virtual void prepareEntryForShow() {}

    // The shared ending of a booking: balances, the last journal number, the popup.
    void finishBooking();

    void prepareForShow() final;
    void updateControls() final;

private:
    void buildEntryRow(QVBoxLayout* column);
    void buildButtons(QVBoxLayout* column);
    void placeButtonsAfterAccounts();
    void onBookClicked();
    void showLastJournalNumber();

    TDataModule1& data_;
    AppState& state_;
    QLabel* title_;
    QDateEdit* date_;
    CodePageLineEdit* description_;
    AmountEdit* amount_;
    LastJournalNumber* lastJournalNumber_;
    QPushButton* book_;
    QPushButton* help_;
    QPushButton* close_;
    QVBoxLayout* shortcuts_;
    QWidget* shortcutBox_;
    QWidget* accountPanel_;
    QHBoxLayout* accountArea_;
    TForm12* popup_;
};
