/*
 * Provides test fixtures and simulated-user actions for screen tests. BookingTestbed points the
 * program state at a fresh administration and reads back balances, the last journal row and the
 * last open item. ProgramHome redirects the program's home directory and settings for its
 * lifetime. MainScreenTestbed builds and shows the main screen together with its screen
 * navigation. The user namespace drives widgets through Qt Test and key events, and its answers to
 * modal dialogs are scheduled with a polling timer before the action that opens the dialog.
 */
#include "support/screentestbed.h"

#include "core/ledger/declar.h"
#include "ui/shell/screens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cmath>

BookingTestbed::BookingTestbed() {
    state_.dataDirectory = administration_.directory.path();
    state_.mainTitle = QStringLiteral("Vereniging administratie van De Test");
}

double BookingTestbed::balance(int account) {
    return declar::balanceOf(data(), account);
}

// Both ends are inclusive: first 1000 and last 1003 add four balances, and a last below first
// gives 0.
double BookingTestbed::sumOfBalances(int first, int last) {
    double sum = 0.0;
    for (int account = first; account <= last; ++account) {
        sum += balance(account);
    }
    return sum;
}

int BookingTestbed::journalRows() {
    return data().journaaltabel.liveRecordCount();
}

// The ledger counts as balanced only when the check finds it balanced and finds no missing
// account.
bool BookingTestbed::ledgerBalances() {
    const declar::LedgerCheck check = declar::checkLedger(data());
    return check.balanced && check.missingAccounts.empty();
}

// Moves the journal's cursor to its last record, so a caller looping over the table loses its
// position.
BookingTestbed::JournalRow BookingTestbed::lastJournalRow() {
    DbfTable& journal = data().journaaltabel;
    journal.last();
    return {journal.asInteger("JrNr"),         journal.asDate("Datum"),
            journal.asString("Omschrijving"),  journal.asInteger("Vanrekening"),
            journal.asInteger("Naarrekening"), journal.asFloat("Bedrag")};
}

// Moves the given table's cursor to its last record, just as lastJournalRow does for the journal.
BookingTestbed::OpenItem BookingTestbed::lastOpenItem(DbfTable& items) {
    items.last();
    return {items.asDate("Datum"), items.asString("Omschrijving"), items.asFloat("Bedrag")};
}

// KIWO_HOME points at the temporary home, user-scope INI settings go to the temporary config
// directory, and the program path lies under the home's bin.
ProgramHome::ProgramHome() {
    qputenv("KIWO_HOME", home_.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    state_.programPath = home_.path() + "/bin/kiwo";
}

// Only the variable is removed; the QSettings path stays where the constructor set it.
ProgramHome::~ProgramHome() {
    qunsetenv("KIWO_HOME");
}

// Screens receives the main screen, so mainScreen_ has to be declared before screens_ for this
// initialization order to hold.
MainScreenTestbed::MainScreenTestbed()
    : mainScreen_(std::make_unique<TForm1>(data(), state()))
    , screens_(std::make_unique<Screens>(data(), state(), *mainScreen_, [] {})) {
    mainScreen_->show();
}

// Out of line, where Screens is complete.
MainScreenTestbed::~MainScreenTestbed() = default;

// Returns the first visible top-level widget whose title matches exactly, or null.
QWidget* MainScreenTestbed::visibleWindow(const QString& caption) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == caption) {
            return widget;
        }
    }
    return nullptr;
}

namespace {

// The box is found by its title as the user sees it, so the search depends on the loaded
// translation.
QGroupBox* shortcutBox(QWidget& screen) {
    for (QGroupBox* box : screen.findChildren<QGroupBox*>()) {
        if (box->title() == QStringLiteral("Snelkoppelingen naar:")) {
            return box;
        }
    }
    return nullptr;
}

} // namespace

// Empty when the screen has no shortcut box; otherwise the button captions in findChildren order.
QStringList MainScreenTestbed::shortcutCaptions(QWidget& screen) {
    QStringList captions;
    if (QGroupBox* box = shortcutBox(screen)) {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            captions << button->text();
        }
    }
    return captions;
}

QAbstractButton* MainScreenTestbed::shortcut(QWidget& screen, const QString& caption) {
    QGroupBox* box = shortcutBox(screen);
    return box ? user::buttonLabelled(*box, caption) : nullptr;
}

namespace {

// Hands the first visible modal `Dialog` to `answer`, looking every 10 ms for up to a minute.
template <typename Dialog> void whenShown(std::function<void(Dialog*)> answer) {
    // The timer has no parent and removes itself with deleteLater once it stops. Because it only
    // fires from the event loop, the caller's action runs first, and the dialog that action opens
    // is found while the dialog's own loop runs.
    auto* poll = new QTimer;
    poll->setInterval(10);
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, deadline] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        const bool shown = dialog && dialog->isVisible();
        // Once the deadline has passed without a dialog, polling stops silently and answer is
        // never called.
        if (!shown && !deadline.hasExpired()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (shown) {
            answer(dialog);
        }
    });
    poll->start();
}

// Relative luminance as the WCAG define it.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        // Converts an sRGB channel to linear light: a straight division below the threshold, the
        // power curve above it.
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights favour green; white gives 1.0 and black 0.0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

namespace user {

void pickDate(QDateEdit* field, QDate date) {
    // Section by section as the user selects each one, the year first so that no step passes
    // through a day the month does not have.
    field->setFocus();
    field->setSelectedSection(QDateTimeEdit::YearSection);
    // The year is typed as four digits, then the month and day as two digits with leading zeros;
    // Enter commits the date.
    QTest::keyClicks(field, date.toString(QStringLiteral("yyyy")));
    field->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(field, date.toString(QStringLiteral("MM")));
    field->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(field, date.toString(QStringLiteral("dd")));
    QTest::keyClick(field, Qt::Key_Enter);
}

void type(QWidget* field, const QString& text) {
    // QTest::keyClicks passes Latin-1 only; the text of a key event carries any character,
    // whole: both halves of a surrogate pair in one event.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(field, &release);
    }
}

// Ctrl+A selects all and Delete clears it, so the typed text replaces the old text instead of
// being appended.
void retype(QLineEdit* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    type(field, text);
}

// Each step must equal an action's text exactly, including any & accelerator marks. A step with a
// submenu descends into it; any other action is triggered. A failed QVERIFY2 returns from this
// function only, so the calling test keeps running unless it checks for the failure.
void choose(QWidget& window, const QStringList& path) {
    auto* bar = window.findChild<QMenuBar*>();
    QVERIFY2(bar, "the window has no menu bar");
    QList<QAction*> actions = bar->actions();
    for (const QString& step : path) {
        auto found = std::find_if(actions.begin(), actions.end(),
                                  [&](QAction* action) { return action->text() == step; });
        QVERIFY2(found != actions.end(), qPrintable(QStringLiteral("no menu item ") + step));
        if ((*found)->menu()) {
            actions = (*found)->menu()->actions();
        } else {
            (*found)->trigger();
        }
    }
}

void click(QAbstractButton* button) {
    // A radio button or check box reacts to clicks on its mark and its text, not on the
    // stretched space beside them.
    const bool marked = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
    // For a 20-pixel-high check box the click lands at (10, 10), near the left end where the mark
    // sits in a left-to-right layout; other buttons are clicked at their centre.
    const QPoint spot =
        marked ? QPoint(button->height() / 2, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, spot);
}

void press(QPushButton* button) {
    // Waits up to QTRY_VERIFY's default timeout for the button to become enabled; if it never
    // does, the check fails and no click happens.
    QTRY_VERIFY(button->isEnabled());
    click(button);
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = focused();
    QVERIFY2(target, "no widget has the keyboard focus");
    QTest::keyClick(target, key, modifiers);
}

void typeHere(const QString& text) {
    QWidget* target = focused();
    QVERIFY2(target, "no widget has the keyboard focus");
    QTest::keyClicks(target, text);
}

QWidget* focused() {
    return QApplication::focusWidget();
}

// Presses at most as many keys as the window has descendant widgets, e.g. 30 descendants allow 30
// presses. The result is false when the key, Tab or Backtab, never brings the focus to the target.
bool tabTo(QWidget* target, Qt::Key tab) {
    // A round: as many Tabs as the window has widgets that could take the focus.
    const auto widgets = target->window()->findChildren<QWidget*>().size();
    for (qsizetype tabs = 0; focused() != target && tabs < widgets; ++tabs) {
        key(tab);
    }
    return focused() == target;
}

void clickCell(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers) {
    // Scrolls first so that the cell's visual rect lies inside the viewport, which is the widget
    // that receives the view's mouse events.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

QAbstractButton* buttonLabelled(QWidget& parent, const QString& caption) {
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

// Any modal widget counts here; whenAsked waits for a QMessageBox only, and a modal of another
// type keeps it polling.
void whenDialogOpens(std::function<void(QWidget*)> answer) {
    whenShown<QWidget>(std::move(answer));
}

void whenAsked(std::function<void(QMessageBox*)> answer) {
    whenShown<QMessageBox>(std::move(answer));
}

// The box's text is written through a reference when the box shows, so text must outlive the box.
// If the box lacks the requested button, accept() is called instead.
void whenAsked(QString& text, QMessageBox::StandardButton answer) {
    whenAsked([&text, answer](QMessageBox* box) {
        text = box->text();
        if (QAbstractButton* button = box->button(answer)) {
            button->click();
        } else {
            box->accept();
        }
    });
}

// Relies on a line edit named fileNameEdit inside the dialog. accept is invoked as a method, so
// the dialog takes the path as if the user had entered it.
void pickFile(QWidget* dialog, const QString& path) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    QVERIFY2(files, "the dialog is not a file dialog");
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY2(name, "the file dialog has no name box");
    name->setText(QDir::cleanPath(path));
    QMetaObject::invokeMethod(files, "accept");
}

QColor textColour(const QWidget* widget) {
    return widget->palette().color(widget->foregroundRole());
}

// Returns the WCAG contrast ratio, from 1 for equal luminance up to 21 for black on white, which
// is (1 + 0.05) / (0 + 0.05). The order of the arguments does not matter.
double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace user
