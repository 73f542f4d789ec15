#include "core/budget/budgetlines.h"
#include "core/data/databases.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/budget/invoerbegroot.h"
#include "ui/preview/reportpreview.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/tablegrid.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using budget::Side;

// The budget entry screen over a fresh administration, driven as a user would.
class Form30Test : public QObject {
    Q_OBJECT

private:
    // Owns the screen and its data. It is reset in cleanup, so each test gets a new
    // administration.
    std::unique_ptr<ScreenTestbed<TForm30>> books_;
    // Handed to build in init. It is reassigned first, so no lines from an earlier test carry
    // over.
    budget::BudgetLines lines_;

    TForm30& screen() { return books_->screen(); }
    QAbstractButton* button(const char* name) {
        return screen().findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // Replaces the whole text of the amount field, the way a user selects it and types over it.
    void typeAmount(Side side, int line, const QString& text) {
        user::retype(screen().amountField(side, line), text);
    }
    DbfTable& budgets() { return books_->data().begrotingtabel; }

private slots:
    void init() {
        books_ = std::make_unique<ScreenTestbed<TForm30>>();
        lines_ = budget::BudgetLines();
        books_->build(lines_);
    }

    void cleanup() { books_.reset(); }

    // Rows of typed income and expense with the labels expected after an update. The deficit label
    // stays empty when income covers expense, and both totals show the larger side. For example,
    // 800 against 1000 gives a deficit of 200.00, a surplus of 0.00 and totals of 1,000.00.
    void surplusOrDeficitAfterUpdate_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("deficit");
        QTest::addColumn<QString>("surplus");
        QTest::addColumn<QString>("total");
        QTest::newRow("balanced") << "1000"
                                  << "1000"
                                  << ""
                                  << "0.00"
                                  << "1,000.00";
        QTest::newRow("deficit") << "800"
                                 << "1000"
                                 << "200.00"
                                 << "0.00"
                                 << "1,000.00";
        QTest::newRow("surplus") << "1250.5"
                                 << "1000"
                                 << ""
                                 << "250.50"
                                 << "1,250.50";
    }

    void surplusOrDeficitAfterUpdate() {
        QFETCH(QString, income);
        QFETCH(QString, expense);
        screen().show();
        typeAmount(Side::Income, 0, income);
        typeAmount(Side::Expense, 33, expense);
        QCOMPARE(screen().deficitLabel()->text(), QString()); // typing alone recalculates nothing
        // SRColorButton2 is the update that fills the surplus, deficit and total labels.
        user::click(button("SRColorButton2"));
        QTEST(screen().deficitLabel()->text(), "deficit");
        QTEST(screen().surplusLabel()->text(), "surplus");
        QTEST(screen().totalLabel(Side::Income)->text(), "total");
        QTEST(screen().totalLabel(Side::Expense)->text(), "total");
    }

    void showsTheBooksAndTakesACreditBalanceOver() {
        reporttest::setBalances(books_->data(), {{701, -250.0}, {491, 1200.0}});
        screen().show();
        QCOMPARE(screen().nameLabel(Side::Expense, 33)->text(), QString("Afschrijvingen"));
        QCOMPARE(screen().actualLabel(Side::Expense, 33)->text(), QString("1,200.00"));
        QCOMPARE(screen().actualLabel(Side::Income, 0)->text(), QString("250.00"));
        user::click(button("BitBtn1"));
        QCOMPARE(screen().amountField(Side::Income, 0)->value(), std::optional(250.0));
        QCOMPARE(screen().amountField(Side::Expense, 33)->value(), std::optional(0.0));
        QCOMPARE(screen().surplusLabel()->text(), QString("250.00"));
        user::click(button("BitBtn2"));
        QCOMPARE(screen().amountField(Side::Expense, 33)->value(), std::optional(1200.0));
        QCOMPARE(screen().deficitLabel()->text(), QString("950.00"));
    }

    void storeKeepsTypedAmountsAndLoadBringsThemBack() {
        screen().show();
        // Waits for the window to be active, so the focus check after "Nieuw record" can see the
        // year field.
        QVERIFY(QTest::qWaitForWindowActive(&screen()));
        // SRColorButton3 opens the store panel with its record buttons.
        user::click(button("SRColorButton3"));
        QVERIFY(screen().storePanel()->isVisible());
        user::click(button("SRColorButton6")); // "Nieuw record"
        // A new record puts the focus in the year field, so typeHere types the year there.
        QCOMPARE(user::focused(), static_cast<QWidget*>(screen().yearField()));
        user::typeHere("2026");
        user::retype(screen().descriptionField(), "Begroting 2026");
        typeAmount(Side::Income, 2, "500");
        typeAmount(Side::Expense, 0, "125.25");
        user::click(button("SRColorButton13")); // "Bewaar", without an update first

        QCOMPARE(budgets().recordCount(), 1);
        budgets().first();
        QCOMPARE(budgets().asString("jaar"), QString("2026"));
        QCOMPARE(budgets().asString("Omschrijving"), QString("Begroting 2026"));
        QCOMPARE(budgets().asFloat("ink03"), 500.0);
        QCOMPARE(budgets().asFloat("uit01"), 125.25);
        QVERIFY(books_->state().financialDataChanged);
        QCOMPARE(screen().budgetGrid()->model()->rowCount(), 1);

        typeAmount(Side::Income, 2, "1");
        user::click(button("SRColorButton5")); // "Laden"
        QCOMPARE(screen().amountField(Side::Income, 2)->value(), std::optional(500.0));
        QCOMPARE(screen().deficitLabel()->text(), QString());
        QCOMPARE(screen().surplusLabel()->text(), QString("374.75"));

        user::click(button("SpeedButton1")); // "X"
        QVERIFY(!screen().storePanel()->isVisible());
    }

    void printShowsTheStoredDescriptionAndTheBudgetedLines() {
        // Sets the association name before the screen is shown.
        books_->state().associationName = "Schaakclub De Toren";
        screen().show();
        QVERIFY(QTest::qWaitForWindowActive(&screen()));
        user::click(button("SRColorButton3"));
        user::click(button("SRColorButton6"));
        user::typeHere("2027");
        user::retype(screen().descriptionField(), "Begroting komend jaar");
        // The record is stored before any amounts are typed, so the description on the print comes
        // from the stored record.
        user::click(button("SRColorButton13"));
        typeAmount(Side::Income, 0, "300");
        typeAmount(Side::Income, 1, "-20");
        // SRColorButton1 prints through the screen's own budget preview.
        user::click(button("SRColorButton1"));
        ReportPreview* preview = screen().budgetPreview().preview();
        QVERIFY(preview);
        const QStringList texts = reporttest::textsOf(preview->pages().front());
        QVERIFY(texts.contains("Begroting komend jaar"));
        QVERIFY(texts.contains("300.00"));
        QVERIFY(!texts.contains("-20.00"));
        preview->close();
    }
};

KIWO_QTEST(Form30Test)

#include "invoerbegroot_test.moc"
