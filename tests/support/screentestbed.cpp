#include "support/screentestbed.h"

#include "core/ledger/declar.h"
#include "ui/shell/screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

BookingTestbed::BookingTestbed() {
    data_.setDataDirectory(directory_.path());
    data_.openTables();
    state_.dataDirectory = directory_.path();
    state_.mainTitle = QStringLiteral("Vereniging administratie van De Test");
}

double BookingTestbed::balance(int account) {
    return declar::balanceOf(data_, account);
}

double BookingTestbed::sumOfBalances(int first, int last) {
    double sum = 0.0;
    for (int account = first; account <= last; ++account) {
        sum += balance(account);
    }
    return sum;
}

int BookingTestbed::journalRows() {
    return data_.journaaltabel.liveRecordCount();
}

bool BookingTestbed::ledgerBalances() {
    const declar::LedgerCheck check = declar::checkLedger(data_);
    return check.balanced && check.missingAccounts.empty();
}

BookingTestbed::JournalRow BookingTestbed::lastJournalRow() {
    DbfTable& journal = data_.journaaltabel;
    journal.last();
    return {journal.asInteger("JrNr"),         journal.asDate("Datum"),
            journal.asString("Omschrijving"),  journal.asInteger("Vanrekening"),
            journal.asInteger("Naarrekening"), journal.asFloat("Bedrag")};
}

BookingTestbed::OpenItem BookingTestbed::lastOpenItem(DbfTable& items) {
    items.last();
    return {items.asDate("Datum"), items.asString("Omschrijving"), items.asFloat("Bedrag")};
}

MainScreenTestbed::MainScreenTestbed() {
    qputenv("KIWO_HOME", home_.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config_.path());
    state_.programPath = home_.path() + "/bin/kiwo";
    mainScreen_ = std::make_unique<TForm1>(data_, state_);
    screens_ = std::make_unique<Screens>(data_, state_, *mainScreen_, [] {});
    mainScreen_->show();
}

MainScreenTestbed::~MainScreenTestbed() {
    screens_.reset();
    mainScreen_.reset();
    qunsetenv("KIWO_HOME");
}

QWidget* MainScreenTestbed::visibleWindow(const QString& caption) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == caption) {
            return widget;
        }
    }
    return nullptr;
}

namespace user {

void pickDate(QDateEdit* field, QDate date) {
    // Section by section as the user selects each one, the year first so that no step passes
    // through a day the month does not have.
    field->setFocus();
    field->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(field, date.toString(QStringLiteral("yyyy")));
    field->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(field, date.toString(QStringLiteral("MM")));
    field->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(field, date.toString(QStringLiteral("dd")));
    QTest::keyClick(field, Qt::Key_Enter);
}

void retype(QLineEdit* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void click(QAbstractButton* button) {
    // A radio button reacts to clicks on its mark and its text, not on the stretched space
    // beside them.
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QPoint spot =
        radio ? QPoint(button->height() / 2, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, spot);
}

void press(QPushButton* button) {
    QTRY_VERIFY(button->isEnabled());
    click(button);
}

} // namespace user
