/*
 * Drives the main screen (TForm1) over a ProgramHome that init creates and cleanup drops for each
 * test. It checks what the first start creates, how the ledger balance is reported, the dated
 * emblems and the logo, the button layout, the return from function screens, and the stop
 * sequence. Screens are made through makeScreen with a fixed date. Tests that change the
 * administration as another program would first close the program's tables, open their own
 * OpenedTables, and then make a new screen to see the result. Modal boxes are answered from
 * QTimer::singleShot callbacks that run inside the box's event loop.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/shell/functionscreen.h"
#include "ui/shell/main.h"
#include "ui/shell/startscherm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The main screen over a throw-away base folder, driven as a user would.
class MainScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramHome> home_;

    QString administration() const { return home_->administration(); }
    TDataModule1& data() { return home_->data(); }
    AppState& state() { return home_->state(); }

    // The fixed date keeps the emblem and the default print year independent of the day the tests
    // run.
    std::unique_ptr<TForm1> makeScreen(QDate today = QDate(2026, 5, 4)) {
        auto screen = std::make_unique<TForm1>(data(), state());
        screen->setToday(today);
        return screen;
    }

    // Finds a label by its object name, returning null if no child has that name.
    QLabel* label(QWidget& screen, const char* name) {
        return screen.findChild<QLabel*>(QString::fromLatin1(name));
    }

    // Changes a balance as another program would, once this one has let go of the
    // administration.
    void editBalance(int account, double value) {
        // The program's tables are closed first, so the separate OpenedTables below can open and
        // post to the same files.
        data().closeTables();
        // Goes out of scope at the end of this method and lets go of the administration before a
        // new screen opens it.
        OpenedTables data(administration());
        QVERIFY(data.rekeningtabel.findKey(account));
        data.rekeningtabel.edit();
        data.rekeningtabel.setFloat("saldo", value);
        data.rekeningtabel.post();
    }

private slots:
    void init() { home_ = std::make_unique<ProgramHome>(); }

    void cleanup() { home_.reset(); }

    // On first start the administration is made and opened. The journal number shows 0, and the
    // ledger is shown as balanced in the OK colour with Label7 hidden. The settings files have
    // fixed sizes, the first month is 1, and the print year is that of the default date.
    void firstStartCreatesAndOpensAdministrationZero() {
        auto screen = makeScreen();
        screen->show();
        QVERIFY(TDataModule1::holdsTables(administration()));
        QCOMPARE(label(*screen, "Werkmap")->text(), administration());
        QCOMPARE(label(*screen, "LaatsteBoekstuk")->text(), QString("0"));
        QCOMPARE(label(*screen, "Label6")->text(), QString("Grootboek is in BALANS (OK)"));
        QCOMPARE(user::textColour(label(*screen, "Label6")), QColor(172, 172, 215));
        QVERIFY(label(*screen, "Label7")->isHidden());
        QCOMPARE(QFileInfo(administration() + "/instellst.dat").size(), 234);
        QCOMPARE(QFileInfo(administration() + "/konfigur.dat").size(), 416);
        QCOMPARE(state().firstMonth, 1);
        QCOMPARE(screen->windowTitle(), QString("Vereniging administratie van "));
        QCOMPARE(screen->size(), QSize(900, 683));
        QCOMPARE(screen->findChild<QLineEdit*>("PrintJaar")->text(), QString("2026"));
        QVERIFY(data().journaaltabel.active());
    }

    void unbalancedLedgerShowsTheDifferenceAndTheAdvice() {
        makeScreen()->show(); // creates the administration
        // Setting 101's balance to -12.5 in the table leaves the ledger out of balance by 12.50.
        editBalance(101, -12.5);
        auto screen = makeScreen();
        screen->show();
        // The difference is shown without a sign, with NEGATIEF naming its direction, in red;
        // Label7 becomes visible and ledgerBalanced is cleared.
        QCOMPARE(label(*screen, "Label6")->text(),
                 QString::fromUtf8("Grootboek is NIET in BALANS verschil = NEGATIEF € 12.50"));
        QCOMPARE(user::textColour(label(*screen, "Label6")), QColor(255, 0, 0));
        QVERIFY(label(*screen, "Label7")->isVisible());
        QVERIFY(!state().ledgerBalanced);
    }

    void showSequenceRecomputesTotalsAndShowsTheLastJournalNumber() {
        makeScreen()->show();
        // The bookings go through a scoped OpenedTables, so they are written and released before
        // the next screen is shown.
        data().closeTables();
        {
            OpenedTables data(administration());
            declar::book(data, 70, 101, "Beginbalans", QDate(2026, 1, 1), 1000);
            declar::book(data, 701, 102, "Contributie", QDate(2026, 1, 2), 25);
        }
        auto screen = makeScreen();
        screen->show();
        QCOMPARE(label(*screen, "LaatsteBoekstuk")->text(), QString("2"));
        // Both bookings name an account of group 100 second, giving 1000 + 25 = 1025.0. Account
        // 701 is named first in the second booking, giving -25.0 for group 700.
        QCOMPARE(declar::balanceOf(data(), 100), 1025.0);
        QCOMPARE(declar::balanceOf(data(), 700), -25.0);
    }

    // Each date must make exactly one of the five emblem labels visible.
    void emblemFollowsTheDate_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("visible");
        QTest::newRow("19 March") << QDate(2026, 3, 19) << "Image12";
        QTest::newRow("25 March") << QDate(2026, 3, 25) << "Image1";
        QTest::newRow("24 December") << QDate(2026, 12, 24) << "Image10";
        QTest::newRow("20 September") << QDate(2026, 9, 20) << "Image11";
        QTest::newRow("21 June") << QDate(2026, 6, 21) << "Image13";
    }

    void emblemFollowsTheDate() {
        QFETCH(QDate, today);
        QFETCH(QString, visible);
        auto screen = makeScreen(today);
        screen->show();
        for (const char* name : {"Image1", "Image10", "Image11", "Image12", "Image13"}) {
            // Every emblem is checked, so a second visible emblem fails the test as surely as a
            // missing one.
            QCOMPARE(label(*screen, name)->isVisible(), visible == name);
        }
    }

    void logoIsFittedPlacedAndToggledByTheEmblem() {
        // The folder and logo are created before the first screen, so the start finds the picture.
        QDir().mkpath(administration());
        QImage picture(710, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(administration() + "/contribuutlogo.jpg"));
        auto screen = makeScreen();
        screen->show();
        QLabel* logo = label(*screen, "Image9");
        // 710 x 300 is halved to 355 x 150, which keeps the proportion, and placed at a fixed
        // spot; the fitted size is also kept in state.
        QCOMPARE(logo->geometry(), QRect(262, 467, 355, 150));
        QVERIFY(logo->isHidden());
        QCOMPARE(state().fittedLogoSize, QSize(355, 150));
        // A first click on Image1 shows the hidden logo and a second click hides it again.
        QTest::mouseClick(label(*screen, "Image1"), Qt::LeftButton);
        QVERIFY(logo->isVisible());
        QTest::mouseClick(label(*screen, "Image1"), Qt::LeftButton);
        QVERIFY(logo->isHidden());
    }

    void buttonsStandInTheirColumnsAndWaitForTheirScreens() {
        auto screen = makeScreen();
        screen->show();
        QPushButton* income = screen->button(TForm1::Function::Inkomsten);
        QPushButton* investments = screen->button(TForm1::Function::InkoopInvesteringen);
        QPushButton* settings = screen->button(TForm1::Function::Instellingen);
        QCOMPARE(income->text(), QString("Inkomsten"));
        // With slots 34 apart, 7 * 34 = 238 below Inkomsten is seven slots further down.
        QCOMPARE(investments->y() - income->y(), 7 * 34); // the eighth slot
        QVERIFY(settings->parentWidget()->x() > investments->parentWidget()->x());
        // A function without an action is disabled and says so in its tooltip. setAction enables
        // it and makes the click run the action.
        QVERIFY(!income->isEnabled());
        QCOMPARE(income->toolTip(), TForm1::kNotYetAvailable);
        QCOMPARE(screen->findChildren<QCheckBox*>().size(), 2);
        bool pressed = false;
        screen->setAction(TForm1::Function::Inkomsten, [&] { pressed = true; });
        QVERIFY(income->isEnabled());
        QTest::mouseClick(income, Qt::LeftButton);
        QVERIFY(pressed);
    }

    void closingAFunctionScreenBringsTheMainScreenBackRefreshed() {
        auto screen = makeScreen();
        screen->show();
        screen->move(140, 90); // the user moved the main screen
        FunctionScreen function(QStringLiteral("Proefscherm"));
        function.resize(300, 200);
        // Opening in place hides the main screen. The move above makes the check use where the
        // screen now is rather than where it first opened.
        function.openInPlaceOf(screen.get());
        QVERIFY(!screen->isVisible());
        QVERIFY(function.isVisible());
        // It opens in the main screen's place (give or take a window frame).
        QVERIFY((function.geometry().center() - screen->geometry().center()).manhattanLength() <
                10);
        // A booking made while the function screen is open must show once the main screen comes
        // back.
        declar::book(data(), 701, 101, "Contributie", QDate(2026, 2, 1), 10);
        function.close();
        QVERIFY(screen->isVisible());
        QCOMPARE(label(*screen, "LaatsteBoekstuk")->text(), QString("1"));
    }

    void stopWithoutChangesEndsWithoutAQuestion() {
        auto screen = makeScreen();
        screen->show();
        bool asked = false;
        // A zero-delay timer fires on the next event loop run. That is inside a modal box if
        // stopping asks a question, and otherwise at processEvents below.
        QTimer::singleShot(0, [&] { asked = QApplication::activeModalWidget() != nullptr; });
        QTest::mouseClick(screen->findChild<QPushButton*>("StopProgramma"), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(!screen->isVisible());
        QVERIFY(!data().rekeningtabel.active()); // the close sequence closed the tables
    }

    void stopAfterChangesAsksForABackupWithNoAsDefault() {
        auto screen = makeScreen();
        screen->show();
        // Marking the financial data as changed is what makes stopping ask a question.
        state().financialDataChanged = true;
        QString question;
        // Runs inside the box's modal loop, since the click below does not return while the box is
        // open.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            QCOMPARE(box->windowTitle(), QString("Bevestiging"));
            QTest::keyClick(box, Qt::Key_Return); // the default answer: no backup
        });
        QTest::mouseClick(screen->findChild<QPushButton*>("StopProgramma"), Qt::LeftButton);
        QCOMPARE(question,
                 QString::fromUtf8(
                     "Gegevens in financiële administratie zijn gewijzigd, backup maken?"));
        // Answering no still ends the program.
        QVERIFY(!screen->isVisible());
    }

    void statusBarTextReadsAtAGlance() {
        auto screen = makeScreen();
        screen->show();
        auto* bar = screen->findChild<QWidget*>("StatusBar1");
        // The bar's own background is compared with the text colour of each of its five panels.
        const QColor background = bar->palette().color(bar->backgroundRole());
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        QCOMPARE(panels.size(), 5);
        for (const QLabel* panel : panels) {
            // 4.5:1 is the least the WCAG ask of normal text.
            QVERIFY2(user::contrast(user::textColour(panel), background) >= 4.5,
                     qPrintable(panel->text()));
        }
    }

    void printYearTakesAnyTextOfItsLength() {
        auto screen = makeScreen();
        screen->show();
        auto* year = screen->findChild<QLineEdit*>("PrintJaar");
        year->clear();
        const QString typed = QStringLiteral("Boekjaar 2025/2026 (concept)");
        QTest::keyClicks(year, typed);
        // The state follows the field as typed and keeps only the first kPrintYearLength
        // characters of a longer text.
        QCOMPARE(state().printYear, typed.left(AppState::kPrintYearLength));
    }

    void splashGaugeStopsAtItsMaximum() {
        // The splash screen has a fixed size, and after 30 advances its gauge reads exactly
        // kGaugeMaximum, not more.
        TForm28 splash;
        QCOMPARE(splash.size(), QSize(360, 257));
        for (int i = 0; i < 30; ++i) {
            splash.advance();
        }
        QCOMPARE(splash.progress(), TForm28::kGaugeMaximum);
    }
};

KIWO_QTEST(MainScreenTest)

#include "mainscreen_test.moc"
