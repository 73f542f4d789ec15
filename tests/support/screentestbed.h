#pragma once

#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "support/administration.h"
#include "ui/shell/main.h"

#include <QColor>
#include <QDate>
#include <QMessageBox>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QAbstractItemView;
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

    TDataModule1& data() { return administration_.data; }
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
    OpenAdministration administration_;
    AppState state_;
};

// One function screen over a fresh administration, built as the program builds it: over the
// administration's tables and state, followed by whatever else the screen takes.
template <typename Screen> class ScreenTestbed : public BookingTestbed {
public:
    // Builds the screen without showing it; `Built` names the class where two screens share
    // one shape.
    template <typename Built = Screen, typename... Extra> Screen& build(Extra&&... extra) {
        screen_ = std::make_unique<Built>(data(), state(), std::forward<Extra>(extra)...);
        return *screen_;
    }

    // Builds the screen and shows it, as the user opens it.
    template <typename Built = Screen, typename... Extra> Screen& open(Extra&&... extra) {
        Screen& screen = build<Built>(std::forward<Extra>(extra)...);
        screen.show();
        return screen;
    }

    Screen& screen() { return *screen_; }

private:
    std::unique_ptr<Screen> screen_;
};

// A throw-away base folder and settings location for the program, with the data and the state
// it starts from. Administration 0 appears in the folder when a main screen first shows.
class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();

    TDataModule1& data() { return data_; }
    AppState& state() { return state_; }
    // The folder of administration 0.
    QString administration() const { return home_.path() + QStringLiteral("/kiwo+"); }

private:
    QTemporaryDir home_;
    QTemporaryDir config_;
    TDataModule1 data_;
    AppState state_;
};

// The main screen with every function screen over a throw-away base folder, as the program
// starts it.
class MainScreenTestbed : public ProgramHome {
public:
    MainScreenTestbed();
    ~MainScreenTestbed();

    TForm1& mainScreen() { return *mainScreen_; }
    // The visible top-level window with this caption, if any.
    static QWidget* visibleWindow(const QString& caption);
    // The captions of a function screen's shortcuts ("Snelkoppelingen naar:"), in order.
    static QStringList shortcutCaptions(QWidget& screen);
    // The function screen's shortcut with this caption, if it has one.
    static QAbstractButton* shortcut(QWidget& screen, const QString& caption);

private:
    std::unique_ptr<TForm1> mainScreen_;
    std::unique_ptr<Screens> screens_; // after the main screen: destroyed before it
};

// What a user does with the mouse and the keyboard, and what the user sees.
namespace user {
// Types the date into the picker, day, month and year.
void pickDate(QDateEdit* field, QDate date);
// Types the text key by key, also characters outside Latin-1 (as an input method sends them).
void type(QWidget* field, const QString& text);
// Selects all the text and types the new text over it.
void retype(QLineEdit* field, const QString& text);
void click(QAbstractButton* button);
// Chooses the item at the end of the path (menu, sub-menus, item) in the window's menu bar.
void choose(QWidget& window, const QStringList& path);
// Waits for the enable timer to allow the button, then presses it.
void press(QPushButton* button);
// Presses the key on whatever has the keyboard focus, as the user presses it.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types the characters on whatever has the keyboard focus.
void typeHere(const QString& text);
// The widget with the keyboard focus.
QWidget* focused();
// Presses Tab (or Shift+Tab) until the widget has the focus, at most a round through every
// control of the window; whether the focus got there.
bool tabTo(QWidget* target, Qt::Key tab = Qt::Key_Tab);
// Scrolls the cell into view and clicks it.
void clickCell(QAbstractItemView* view, const QModelIndex& index,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The button under the widget with this caption, if any.
QAbstractButton* buttonLabelled(QWidget& parent, const QString& caption);

// Once a modal dialog is on screen, hands it to `answer`, which closes it. Keeps looking for a
// minute: on a busy machine the dialog may take long to appear.
void whenDialogOpens(std::function<void(QWidget*)> answer);
// The same for a message box.
void whenAsked(std::function<void(QMessageBox*)> answer);
// Once a message box is on screen, keeps its text in `text` (which must outlive it) and presses
// `answer`, or closes it when it has no such button.
void whenAsked(QString& text, QMessageBox::StandardButton answer = QMessageBox::Ok);
// Types the path into a file dialog's name box and presses its accept button. (selectFile()
// leaves the box alone while it has the focus, so on a busy machine it may choose nothing.)
void pickFile(QWidget* dialog, const QString& path);

// The colour the widget's text is drawn in.
QColor textColour(const QWidget* widget);
// The contrast ratio of two colours as the WCAG define it: 1 to 21, 4.5 reads as normal text.
double contrast(const QColor& a, const QColor& b);
} // namespace user
