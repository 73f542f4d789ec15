/*
 * Drives "Bankafschrift inlezen" from the main screen over a throw-away program home. init adds
 * one member, Els Bakker, with her IBAN, and stores the club's IBAN at index 1 of the bank IBANs,
 * which the result text reports as Bank 2 (102). Each test writes a camt statement with two
 * payments into the data directory, opens the screen through the main screen's button and picks
 * the file through the file dialog. The tests then read back the proposals grid, the labels, the
 * journal and the member's month flags. Modal dialogs and message boxes are answered by handlers
 * armed before the click that opens them.
 */
#include "core/bank/bankibans.h"
#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/ledger/declar.h"
#include "core/members/iban.h"
#include "core/members/monthflags.h"
#include "support/camtwriter.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/bank/bankafschrift.h"
#include "ui/bank/proposalmodel.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The IBANs get their check digits computed, so they are well formed. The club's IBAN is the
// booked account, Els's matches the member, and the stranger's matches nobody.
const QString kClubIban = iban::withCheckDigits("NL", "RABO0123456789");
const QString kElsIban = iban::withCheckDigits("NL", "ABNA0417164300");
const QString kStrangerIban = iban::withCheckDigits("NL", "BUNQ2020202020");

// Every payment is dated 4 May of the current year, which is why the member's proposal reads "mei
// huidig jaar". The amount is in cents, so 2500 is 25.00.
bank::Entry payment(qint64 cents, const QString& name, const QString& iban,
                    const QString& remittance, const QString& reference) {
    return camttest::entry(cents, true, QDate(QDate::currentDate().year(), 5, 4), name, iban,
                           remittance, reference);
}

} // namespace

// "Bankafschrift inlezen" from the main screen: a statement read through the file dialog,
// its proposals corrected in the grid and booked in one step.
class BankStatementScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

    // Writes a balanced statement of the given account with an opening balance of 0, closing on 31
    // May, as mei.xml in the data directory, and returns its path.
    QString writeStatement(const QString& accountIban) {
        const bank::Statement statement = camttest::balancedStatement(
            accountIban, 0,
            {payment(2500, "E. Bakker", kElsIban, "contributie mei", "B-1"),
             payment(1000, "Onbekende Gever", kStrangerIban, "gift", "B-2")},
            QDate(QDate::currentDate().year(), 5, 31));
        return camttest::writeFile(program_->state().dataDirectory, "mei.xml", {statement});
    }

    // Finds the screen by its caption among the visible windows and returns null when it did not
    // open. It waits for the window to be active so that clicks and keys reach it.
    BankStatementScreen* openScreen() {
        user::click(program_->mainScreen().button(TForm1::Function::Bankafschrift));
        auto* screen = qobject_cast<BankStatementScreen*>(
            MainScreenTestbed::visibleWindow("Bankafschrift inlezen"));
        if (screen) {
            QTest::qWaitForWindowActive(screen);
        }
        return screen;
    }

    // Chooses the file in the dialog; `afterwards` runs once the dialog is closed.
    static void chooseFile(BankStatementScreen* screen, const QString& file,
                           const std::function<void()>& afterwards = {}) {
        // The handler is armed before the click because the dialog is modal and the click does not
        // return until it closes. `afterwards` runs inside the handler once the file is picked, so
        // it can arm a handler for a message box that follows the dialog.
        user::whenDialogOpens([file, afterwards](QWidget* dialog) {
            user::pickFile(dialog, file);
            if (afterwards) {
                afterwards();
            }
        });
        user::click(screen->findChild<QPushButton*>("AfschriftKiezen"));
        // Gives the screen back the focus after the dialog closes, so later keyboard input goes to
        // it.
        screen->activateWindow();
        QTest::qWaitForWindowActive(screen);
    }

    // The first record of ledentabel is the only member init adds.
    MonthFlags flagsOfFirstMember() {
        DbfTable& members = program_->data().ledentabel;
        members.first();
        return monthFlags(members);
    }

private slots:
    void init() {
        program_ = std::make_unique<MainScreenTestbed>();
        TDataModule1& data = program_->data();
        // The member is appended inside an AtomicWrite and becomes part of the administration only
        // when commit() runs.
        AtomicWrite write({&data.ledentabel});
        data.ledentabel.append();
        data.ledentabel.setString(field::kNaam, "Bakker");
        data.ledentabel.setString(field::kVoornaam, "Els");
        data.ledentabel.setString(field::kBankGiro, kElsIban);
        data.ledentabel.post();
        write.commit();
        bank::BankIbans ibans;
        // Index 1 of the bank IBANs is the account the booking result names "Bank 2 (102)".
        ibans.iban[1] = kClubIban;
        bank::saveBankIbans(program_->state().dataDirectory, ibans);
    }
    void cleanup() { program_.reset(); }

    // The member's payment is proposed as her contribution; the stranger's gift gets the account
    // the user picks; one click books both and the books match the statement.
    void booksTheProposalsTheUserAccepted() {
        const QString file = writeStatement(kClubIban);
        BankStatementScreen* screen = openScreen();
        QVERIFY(screen);
        chooseFile(screen, file);
        auto* grid = screen->findChild<QTableView*>("Voorstellen");
        // QTRY_COMPARE polls, because the proposals appear only after the file is read once the
        // dialog has closed.
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, ProposalModel::Kind).data().toString(),
                 QString("Contributie"));
        QCOMPARE(grid->model()->index(0, ProposalModel::Months).data().toString(),
                 QString("mei huidig jaar"));
        QCOMPARE(grid->model()->index(1, ProposalModel::Kind).data().toString(),
                 QString("Niet toegewezen"));
        // The stranger's line has no tick box until it has an account.
        QVERIFY(!(grid->model()->flags(grid->model()->index(1, 0)) & Qt::ItemIsUserCheckable));

        user::clickCell(grid, grid->model()->index(1, ProposalModel::Counterparty));
        auto* account = screen->findChild<QComboBox*>("Rekening");
        // Choosing account 731 in the combo box assigns it to the selected line and ticks it,
        // which the next two checks show.
        QVERIFY(user::tabTo(account));
        user::typeHere("731");
        QCOMPARE(grid->model()->index(1, ProposalModel::Account).data().toString().left(4),
                 QString("731 "));
        QCOMPARE(grid->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        user::press(screen->findChild<QPushButton*>("Boeken"));
        const QString result = screen->findChild<QLabel*>("Resultaat")->text();
        QVERIFY2(result.contains("2 regels geboekt."), qPrintable(result));
        QVERIFY2(result.contains("Bank 2 (102)"), qPrintable(result));
        QVERIFY2(result.contains("verschil € 0.00"), qPrintable(result));
        // The 10.00 gift booked on 731 leaves it a balance of -10.0.
        QCOMPARE(declar::balanceOf(program_->data(), 731), -10.0);
        QVERIFY(flagsOfFirstMember().at(1, 4));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("geboekt"));
        QVERIFY(program_->state().financialDataChanged);

        // The same statement again: nothing new to book.
        chooseFile(screen, file);
        // Reading the same file again recognises both lines as already booked, so nothing is
        // proposed for booking.
        QTRY_VERIFY(screen->findChild<QLabel*>("Samenvatting")
                        ->text()
                        .contains("0 nieuwe regels, 2 al eerder geboekt"));
    }

    // Closing with ticked lines not booked asks first; "Nee" keeps the screen and its lines.
    void closingWithTickedLinesAsksFirst() {
        const QString file = writeStatement(kClubIban);
        BankStatementScreen* screen = openScreen();
        QVERIFY(screen);
        chooseFile(screen, file);
        QTRY_COMPARE(screen->model().rowCount(), 2);
        // The first round answers Nee and the screen stays with its lines. The second answers Ja
        // and the screen closes, after which its model is empty and the journal has no rows.
        for (const bool close : {false, true}) {
            QString question;
            user::whenAsked([&question, close](QMessageBox* box) {
                question = box->text();
                box->button(close ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            user::click(screen->findChild<QPushButton*>("SluitVenster"));
            QCOMPARE(question, QString("De aangevinkte regels zijn nog niet geboekt. Venster "
                                       "toch sluiten?"));
            QCOMPARE(screen->isVisible(), !close);
        }
        QCOMPARE(screen->model().rowCount(), 0);
        QVERIFY(program_->mainScreen().isVisible());
        QCOMPARE(program_->data().journaaltabel.recordCount(), 0);
    }

    // A statement of an account not among the bank IBANs is refused with a message naming that
    // IBAN. The message handler is armed only after the file is picked, and QTRY_VERIFY waits
    // until it has caught the text.
    void refusesAStatementOfAnUnknownAccount() {
        const QString file = writeStatement(kStrangerIban);
        BankStatementScreen* screen = openScreen();
        QVERIFY(screen);
        QString message;
        chooseFile(screen, file, [&message] { user::whenAsked(message); });
        QTRY_VERIFY(!message.isEmpty());
        QVERIFY2(message.contains(kStrangerIban), qPrintable(message));
        QCOMPARE(screen->findChild<QTableView*>("Voorstellen")->model()->rowCount(), 0);
        QCOMPARE(program_->data().journaaltabel.recordCount(), 0);
    }
};

KIWO_QTEST(BankStatementScreenTest)
#include "bankafschrift_test.moc"
