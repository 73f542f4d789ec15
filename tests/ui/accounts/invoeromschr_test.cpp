/*
 * Drives the account descriptions screen (TForm4) over a fresh administration as a user would, and
 * checks both what the grid shows and what reaches rekeningtabel. Each test gets a new
 * ScreenTestbed and a new account list report, and the report is passed to the screen's
 * constructor after the administration's data and state. The screen is built but not shown in
 * init, so each test decides when it shows. Edits made in the name field and the check box reach
 * the table only when the cursor leaves the row, the navigator refreshes, the list is printed or
 * the screen closes. The tests check this by comparing storedName with the field text.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "core/statements/printrekeningen.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/accounts/invoeromschr.h"
#include "ui/shell/main.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/tablegrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

// The account descriptions screen over a fresh administration, driven as a user would.
class Form4Test : public QObject {
    Q_OBJECT

private:
    // Owns the administration, the shared state and the screen, and is recreated for every test.
    std::unique_ptr<ScreenTestbed<TForm4>> books_;
    // The account list handed to the screen for printing; it is held here so cleanup can destroy
    // it after the screen.
    std::unique_ptr<TQuickReport02> accountList_;

    TForm4& screen() { return books_->screen(); }
    TableGrid* grid() { return screen().grid(); }
    CodePageLineEdit* nameField() { return screen().findChild<CodePageLineEdit*>("DBEdit1"); }
    QCheckBox* alwaysShow() { return screen().findChild<QCheckBox*>("DBCheckBox1"); }
    QAbstractButton* button(const char* name) {
        return screen().findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // Scans the grid's rows for the one whose Nummer cell reads the account's decimal number, so
    // rowOf(101) finds the row showing "101"; it returns -1 when no row matches.
    int rowOf(int account) {
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            if (cell(row, AccountsModel::Nummer) == QString::number(account)) {
                return row;
            }
        }
        return -1;
    }
    // Returns the cell's display text, formatted as the user sees it, for example "1,234.50" for a
    // saldo.
    QString cell(int row, int column) {
        return grid()->model()->index(row, column).data().toString();
    }
    // Clicks column 0 of the account's row as a user would, then checks that the grid's current
    // row moved there.
    void selectAccount(int account) {
        const int row = rowOf(account);
        QVERIFY(row >= 0);
        user::clickCell(grid(), grid()->model()->index(row, 0));
        QCOMPARE(grid()->currentIndex().row(), row);
    }
    // Reads the name from the table rather than from the field, so it shows only what has been
    // posted; it returns an empty string when the account does not exist.
    QString storedName(int account) {
        return books_->data().rekeningtabel.findKey(account)
                   ? books_->data().rekeningtabel.asString("Naam")
                   : QString();
    }
    // Returns false both when the account does not exist and when its Altijdtonen flag is off.
    bool storedAlwaysShow(int account) {
        return books_->data().rekeningtabel.findKey(account) &&
               books_->data().rekeningtabel.asBoolean("Altijdtonen");
    }

private slots:
    // The association name is set before the report and the screen are built over the same data
    // and state, and build() passes the report as the screen's extra constructor argument.
    void init() {
        books_ = std::make_unique<ScreenTestbed<TForm4>>();
        books_->state().associationName = "Schaakclub De Toren";
        accountList_ = std::make_unique<TQuickReport02>(books_->data(), books_->state());
        books_->build(*accountList_);
    }

    // Resets the screen before the account list it was given, so the screen is gone before the
    // report it refers to.
    void cleanup() {
        books_.reset();
        accountList_.reset();
    }

    // Sets account 101's saldo before the screen shows, so the group total of 100 can only show
    // 1,234.50 if showing recomputes it. After showing, the grid lists 116 accounts with row 0
    // (account 70) current, and the name field and check box follow that row.
    void showsEveryAccountWithTotalsRecomputed() {
        QVERIFY(books_->data().rekeningtabel.findKey(101));
        books_->data().rekeningtabel.edit();
        books_->data().rekeningtabel.setFloat("saldo", 1234.5);
        books_->data().rekeningtabel.post(); // group 100 is stale until the screen shows
        screen().show();
        QCOMPARE(screen().windowTitle(), QString("Wijzigen rekeningomschrijvingen"));
        QCOMPARE(screen().size(), QSize(900, 695));
        QCOMPARE(grid()->model()->rowCount(), 116);
        const QStringList headers = {"Nummer", "Naam", "saldo", "Altijdtonen"};
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(grid()->model()->headerData(column, Qt::Horizontal).toString(),
                     headers[column]);
        }
        const int bank = rowOf(101);
        QCOMPARE(QStringList({cell(bank, 0), cell(bank, 1), cell(bank, 2), cell(bank, 3)}),
                 QStringList({"101", "Bank 1", "1,234.50", "True"}));
        QCOMPARE(cell(rowOf(100), AccountsModel::Saldo), QString("1,234.50"));
        QCOMPARE(cell(rowOf(102), AccountsModel::Altijdtonen), QString("False"));
        QCOMPARE(cell(0, AccountsModel::Nummer), QString("70"));
        QCOMPARE(grid()->currentIndex().row(), 0);
        QCOMPARE(nameField()->text(), QString("Eigen vermogen"));
        QVERIFY(alwaysShow()->isChecked());
    }

    // Total rows such as 460 and 700 are white, and account 901 has no colour at all, which is
    // written as an invalid QColor().
    void rowColoursFollowTheAccountNumber_data() {
        QTest::addColumn<int>("account");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("460 total") << 460 << QColor(Qt::white);
        QTest::newRow("461") << 461 << QColor(255, 244, 244);
        QTest::newRow("201") << 201 << QColor(255, 217, 217);
        QTest::newRow("211") << 211 << QColor(157, 255, 157);
        QTest::newRow("70") << 70 << QColor(254, 255, 240);
        QTest::newRow("131") << 131 << QColor(254, 255, 240);
        QTest::newRow("701") << 701 << QColor(232, 255, 232);
        QTest::newRow("700 total") << 700 << QColor(Qt::white);
        QTest::newRow("901") << 901 << QColor();
    }

    // Checks the colour function directly and the Naam cell's background in the grid. An invalid
    // background variant is compared as an invalid QColor, so "no colour" for 901 matches.
    void rowColoursFollowTheAccountNumber() {
        QFETCH(int, account);
        QFETCH(QColor, colour);
        QCOMPARE(accountRowColour(account), colour);
        screen().show();
        const QVariant background =
            grid()->model()->index(rowOf(account), AccountsModel::Naam).data(Qt::BackgroundRole);
        QCOMPARE(background.isValid() ? background.value<QColor>() : QColor(), colour);
    }

    // The new name and the ticked box stay in the controls until Down moves the grid to 103. Only
    // that move posts them and sets financialDataChanged, and the controls then show the next
    // account's stored name.
    void aChangeIsStoredWhenMovingToAnotherAccount() {
        screen().show();
        selectAccount(102);
        QCOMPARE(nameField()->text(), QString("Bank 2"));
        QVERIFY(!alwaysShow()->isChecked());
        user::retype(nameField(), "Rabobank spaarrekening");
        user::click(alwaysShow());
        QCOMPARE(storedName(102), QString("Bank 2")); // not yet
        QVERIFY(!books_->state().financialDataChanged);

        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(grid()->currentIndex().row(), rowOf(103));
        QCOMPARE(storedName(102), QString("Rabobank spaarrekening"));
        QVERIFY(storedAlwaysShow(102));
        QVERIFY(books_->state().financialDataChanged); // a backup is offered at exit
        QCOMPARE(cell(rowOf(102), AccountsModel::Naam), QString("Rabobank spaarrekening"));
        QCOMPARE(cell(rowOf(102), AccountsModel::Altijdtonen), QString("True"));
        QCOMPARE(nameField()->text(), QString("Bank 3"));
        QCOMPARE(storedName(103), QString("Bank 3"));
    }

    // The navigator offers only moving and Refresh, with no add or delete buttons. Last lands on
    // row 115 of 116, and pressing First stores the name typed on 763 before the cursor moves.
    void theNavigatorMovesAndStoresButCannotAddOrDelete() {
        screen().show();
        QWidget* navigator = screen().findChild<QWidget*>("DBNavigator1");
        QStringList names;
        for (QToolButton* tool : navigator->findChildren<QToolButton*>()) {
            names << tool->objectName();
        }
        QCOMPARE(names, QStringList({"First", "Prior", "Next", "Last", "Refresh"}));

        user::click(button("Last"));
        QCOMPARE(grid()->currentIndex().row(), 115);
        QCOMPARE(nameField()->text(), QString("stortingverschillen"));
        user::click(button("Prior"));
        QCOMPARE(cell(grid()->currentIndex().row(), 0), QString("763"));
        user::retype(nameField(), "Diverse baten en lasten");
        user::click(button("First"));
        QCOMPARE(grid()->currentIndex().row(), 0);
        QCOMPARE(storedName(763), QString("Diverse baten en lasten"));
        user::click(button("Next"));
        QCOMPARE(nameField()->text(), QString("Banken"));
    }

    // The action is the object name of the button clicked: the navigator's Refresh, or
    // SRColorButton25, which the help test shows is "Sluit venster".
    void refreshAndClosingStoreThePendingChange_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("refresh") << "Refresh";
        QTest::newRow("Sluit venster") << "SRColorButton25";
    }

    // Account 111 starts ticked, so the click unticks it. Both buttons must store the change, and
    // only closing hides the screen. Closing and reopening the tables shows that the change
    // reached the files and not just the open table.
    void refreshAndClosingStoreThePendingChange() {
        QFETCH(QString, action);
        screen().show();
        selectAccount(111);
        user::retype(nameField(), "Kas kantine");
        user::click(alwaysShow());
        user::click(button(action.toLatin1().constData()));
        QCOMPARE(storedName(111), QString("Kas kantine"));
        QVERIFY(!storedAlwaysShow(111));
        QCOMPARE(screen().isVisible(), action == "Refresh");
        books_->data().closeTables();
        books_->data().openTables();
        QCOMPARE(storedName(111), QString("Kas kantine"));
    }

    // Typing 45 characters leaves 40. The euro sign is accepted and the snowman is refused with a
    // tooltip, following what the field's code page can hold. The stored name loses the trailing
    // space, so "Huur zaal € " is stored as "Huur zaal €".
    void namesAreCutAt40AndRefuseWhatTheCodePageCannotHold() {
        screen().show();
        selectAccount(401);
        user::retype(nameField(), QString(45, 'x'));
        QCOMPARE(nameField()->text(), QString(40, 'x'));
        user::retype(nameField(), QString::fromUtf8("Huur zaal € "));
        user::type(nameField(), QString::fromUtf8("☃"));
        QCOMPARE(nameField()->text(), QString::fromUtf8("Huur zaal € "));
        QCOMPARE(QToolTip::text(),
                 QString::fromUtf8("Het teken '☃' kan niet worden opgeslagen en is geweigerd."));
        user::click(button("Next"));
        QCOMPARE(storedName(401), QString::fromUtf8("Huur zaal €"));
    }

    // The eight explanation labels are named Label1 to Label8 in order, and the buttons are found
    // by their object names.
    void explanationAndHelp() {
        const QStringList lines = {
            "Bij de rekeningen is aan te vinken of ze altijd",
            "op de uitdraaien moeten worden getoond",
            "ondanks dat het saldo NUL (0) is. ",
            "In de tabel True = altijd tonen",
            "                  False= niet tonen indien saldo = 0",
            "",
            "De rekeningnummers zoals 100, 110 zijn saldo rekeningen.",
            "Ze geven het totaal aan van de onderliggende rekeningen.",
        };
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(screen().findChild<QLabel*>(QString("Label%1").arg(i + 1))->text(), lines[i]);
        }
        QCOMPARE(button("SRColorButton1")->text(), QString("Afdrukken"));
        QCOMPARE(button("SRColorButton26")->text(), QString("Help"));
        QVERIFY(button("SRColorButton26")->isEnabled());
        QCOMPARE(button("SRColorButton25")->text(), QString("Sluit venster"));
    }

    // Printing first stores the pending name, then previews the three-page list with that name on
    // page one. A second click while the preview is open reuses the same preview. After the
    // preview closes, the screen is no longer busy, and a new click opens another preview, which
    // the test closes.
    void printPreviewsTheListWithThePendingChangeOnceAtATime() {
        screen().show();
        selectAccount(101);
        user::retype(nameField(), "ING zakelijk");
        user::click(button("SRColorButton1"));
        ReportPreview* preview = screen().accountListPreview().preview();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->pages().size(), size_t(3));
        QCOMPARE(storedName(101), QString("ING zakelijk"));
        bool listed = false;
        for (const report::Item& item : preview->pages().front().items) {
            const auto* text = std::get_if<report::TextItem>(&item);
            listed = listed || (text && text->text == "ING zakelijk");
        }
        QVERIFY(listed);

        user::click(button("SRColorButton1"));
        QCOMPARE(screen().accountListPreview().preview(), preview);
        preview->close();
        QVERIFY(!screen().accountListPreview().busy());
        user::click(button("SRColorButton1"));
        QVERIFY(screen().accountListPreview().busy());
        screen().accountListPreview().preview()->close();
    }
};

KIWO_QTEST(Form4Test)

#include "invoeromschr_test.moc"
