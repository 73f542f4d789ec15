#pragma once

#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "support/tempdir.h"
#include "ui/shell/main.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QAbstractButton;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;
class Screens;

// A fresh administration opened as the program opens it, with the shared state: what a booking
// screen needs in a test, and what a test reads back from the tables.
class BookingTestbed {
public:
    BookingTestbed();

    TDataModule1& data() { return data_; }
    AppState& state() { return state_; }

    double balance(int account);
    // The sum of the balances of the accounts first to last.
    double sumOfBalances(int first, int last);
    int journalRows();
    bool ledgerBalances();

    struct JournalRow {
        int number;
        QDate date;
        QString description;
        int from;
        int to;
        double amount;
    };
    JournalRow lastJournalRow();

    struct OpenItem {
        QDate date;
        QString description;
        double amount;
    };
    // The last row of betalentabel or ontvangentabel.
    static OpenItem lastOpenItem(DbfTable& items);

private:
    FreshAdministration directory_;
    TDataModule1 data_;
    AppState state_;
};

// The main screen with every function screen over a throw-away base folder, as the program
// starts it.
class MainScreenTestbed {
public:
    MainScreenTestbed();
    ~MainScreenTestbed();

    TForm1& mainScreen() { return *mainScreen_; }
    TDataModule1& data() { return data_; }
    // The visible top-level window with this caption, if any.
    static QWidget* visibleWindow(const QString& caption);

private:
    QTemporaryDir home_;
    QTemporaryDir config_;
    TDataModule1 data_;
    AppState state_;
    std::unique_ptr<TForm1> mainScreen_;
    std::unique_ptr<Screens> screens_;
};

// What a user does with the mouse and the keyboard.
namespace user {
// Types the date into the picker, day, month and year.
void pickDate(QDateEdit* field, QDate date);
// Selects all the text and types the new text over it.
void retype(QLineEdit* field, const QString& text);
void click(QAbstractButton* button);
// Waits for the enable timer to allow the button, then presses it.
void press(QPushButton* button);
} // namespace user
