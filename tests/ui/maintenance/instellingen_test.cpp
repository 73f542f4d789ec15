/*
 * Tests the settings screen by typing into its fields, closing it and then reading what was
 * stored: the settings record, kiwo.ini, the config, the main window title and the shared program
 * state. The settings are stored when the screen closes, so each test checks files only after
 * closeScreen, and reopening the screen shows what was read back. Message boxes raised on closing
 * or on choosing an administration are answered through user::whenAsked, registered before the
 * click that raises them. The administration tests also check where the data module and the alias
 * directory point afterwards.
 */
#include "core/settings/administrations.h"
#include "core/settings/settingsfiles.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/maintenance/instellingen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

// "Instellingen" on the main screen: the settings and the choice of administration.
class InstellingenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

    TForm21* openScreen() {
        user::click(program_->mainScreen().button(TForm1::Function::Instellingen));
        return qobject_cast<TForm21*>(MainScreenTestbed::visibleWindow("Instellingen"));
    }
    // Closing the screen is what stores the settings, and the main screen must show again
    // afterwards.
    void closeScreen(TForm21* screen) {
        user::click(screen->findChild<QPushButton*>("SluitVenster"));
        QVERIFY(program_->mainScreen().isVisible());
    }
    SettingsRecord storedIn(const QString& directory) {
        return settingsfiles::loadSettings(directory, settingsfiles::Creator::MainScreen,
                                           settingsfiles::IfMissing::UseDefaults);
    }
    // Bank n maps to the object name IbanBank<n>, so the tests address the boxes by bank number.
    static QLineEdit* ibanBox(TForm21* screen, int bank) {
        return screen->findChild<QLineEdit*>(QString("IbanBank%1").arg(bank));
    }
    QByteArray fileBytes(const QString& name) {
        QFile file(QDir(program_->administration()).filePath(name));
        // A missing file gives an empty array, so a snapshot still compares equal when neither
        // attempt created the file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() { program_ = std::make_unique<MainScreenTestbed>(); }
    void cleanup() { program_.reset(); }

    void typedSettingsAreStoredCutToTheirFields() {
        TForm21* screen = openScreen();
        QVERIFY(screen);
        // Radio item 0 is checked for the administration the testbed opened.
        QVERIFY(screen->administrations()->button(0)->isChecked());
        user::retype(screen->mailBox(TForm21::Address), QString(70, 'a'));
        user::retype(screen->associationName(), "Altijd Raak");
        user::click(screen->decimalComma());
        closeScreen(screen);
        // 70 characters were typed and 60 stored, so the sender address is cut to its field width.
        QCOMPARE(storedIn(program_->administration()).senderAddress, QString(60, 'a'));
        QCOMPARE(program_->mainScreen().windowTitle(),
                 QString("Vereniging administratie van Altijd Raak"));
        // The decimal-comma choice reaches the shared number format as soon as the screen closes.
        QCOMPARE(program_->state().numberFormat.decimalSeparator(), QChar(','));
    }

    // The IBAN typed in any spelling is kept compact in kiwo.ini and shown in groups of four.
    void ibanTypedIntoBank2IsStoredInKiwoIni() {
        TForm21* screen = openScreen();
        QVERIFY(ibanBox(screen, 2)->text().isEmpty());
        user::retype(ibanBox(screen, 2), "nl91 abna 0417 1643 00");
        closeScreen(screen);
        const QSettings ini(program_->administration() + "/kiwo.ini", QSettings::IniFormat);
        // Bank 2 is stored under the key iban/102, in upper case and without spaces.
        QCOMPARE(ini.value("iban/102").toString(), QString("NL91ABNA0417164300"));
        // A bank left empty writes no key at all.
        QVERIFY(!ini.contains("iban/101"));
        screen = openScreen();
        QCOMPARE(ibanBox(screen, 2)->text(), QString("NL91 ABNA 0417 1643 00"));
    }

    // A wrong or doubled IBAN shows why on closing, and no settings file changes.
    void badIbanShowsWhyAndWritesNothing() {
        TForm21* screen = openScreen();
        // Bank 1 is stored first so that the duplicate case below has an IBAN to collide with.
        user::retype(ibanBox(screen, 1), "NL20 INGB 0001 2345 67");
        closeScreen(screen);
        // Bank 2 gets wrong check digits, and bank 4 gets bank 1's IBAN written in lower case
        // without spaces, which still counts as the same IBAN once normalised.
        const struct {
            int bank;
            QString typed;
            QString message;
        } cases[] = {
            {2, "NL92 ABNA 0417 1643 00",
             "Bank 2: de controlecijfers van IBAN 'NL92 ABNA 0417 1643 00' kloppen niet."},
            {4, "nl20ingb0001234567", "Bank 1 en bank 4 hebben hetzelfde IBAN NL20INGB0001234567"},
        };
        for (const auto& [bank, typed, message] : cases) {
            // Snapshots are taken before each attempt, so each case is compared against the files
            // as they stood just before it.
            const QByteArray ini = fileBytes("kiwo.ini");
            const QByteArray record = fileBytes("instellst.dat");
            screen = openScreen();
            // The sender name is changed as well, so any write at all would show up in the files.
            user::retype(screen->mailBox(TForm21::SenderName), "Penningmeester");
            user::retype(ibanBox(screen, bank), typed);
            QString shown;
            user::whenAsked(shown, QMessageBox::Ok);
            closeScreen(screen);
            // The message only has to start with the expected text.
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
            QCOMPARE(fileBytes("kiwo.ini"), ini);
            QCOMPARE(fileBytes("instellst.dat"), record);
        }
    }

    // Switching to 3: what was typed goes into the old administration, the new one is made
    // after a question, and the next start opens it with its radio item chosen.
    void switchToANewAdministration() {
        TForm21* screen = openScreen();
        user::retype(screen->mailBox(TForm21::SenderName), "Penningmeester");
        user::retype(ibanBox(screen, 1), "NL91ABNA0417164300");
        user::click(screen->administrations()->button(3));
        QString question;
        user::whenAsked(question, QMessageBox::Yes);
        // The question must be registered before this click, which asks whether to create the new
        // administration.
        user::click(screen->chooseButton());
        const QString three = administrations::directoryOf(3);
        QCOMPARE(
            question,
            QString("Nieuwe administratie aanmaken in %1?").arg(QDir::toNativeSeparators(three)));
        // The fields typed before the switch were saved into the old administration.
        QCOMPARE(storedIn(program_->administration()).senderName, QString("Penningmeester"));
        QCOMPARE(program_->data().dataDirectory(), three);
        QCOMPARE(administrations::aliasDirectory(), three);
        // The screen now shows the new, empty administration, so the typed fields are blank.
        QVERIFY(screen->mailBox(TForm21::SenderName)->text().isEmpty());
        QVERIFY(ibanBox(screen, 1)->text().isEmpty());
        QCOMPARE(QSettings(program_->administration() + "/kiwo.ini", QSettings::IniFormat)
                     .value("iban/101")
                     .toString(),
                 QString("NL91ABNA0417164300"));
        // The new administration's config starts with firstMonth at 0.
        QCOMPARE(settingsfiles::loadConfig(three, settingsfiles::Creator::MainScreen).firstMonth,
                 0);
        closeScreen(screen);
        // The program state follows the switch only once the screen is closed.
        QCOMPARE(program_->state().dataDirectory, three);
        screen = openScreen();
        QVERIFY(screen->administrations()->button(3)->isChecked());
    }

    void noToANewAdministrationChangesNothing() {
        TForm21* screen = openScreen();
        user::click(screen->administrations()->button(2));
        user::whenAsked([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        user::click(screen->chooseButton());
        QCOMPARE(program_->data().dataDirectory(), program_->administration());
        QCOMPARE(administrations::aliasDirectory(), program_->administration());
        // Answering No creates no directory, and the radio selection returns to item 0.
        QVERIFY(!QDir(administrations::directoryOf(2)).exists());
        QVERIFY(screen->administrations()->button(0)->isChecked());
    }

    // A picture named ".jpeg" gives the extension "peg", which "Zet over" uses.
    void loadedLogoIsTransferredUnderTheLastThreeCharacters() {
        // The picture is placed next to the administration directory, outside it.
        const QString picture = QDir(program_->administration()).filePath("../nieuw.jpeg");
        QImage image(710, 300, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture, "JPG"));
        TForm21* screen = openScreen();
        user::whenDialogOpens([&](QWidget* dialog) {
            // The user picks the file and presses "Openen".
            user::pickFile(dialog, picture);
        });
        user::click(screen->findChild<QPushButton*>("LaadLogo"));
        QCOMPARE(screen->logoExtension(), QString("peg"));
        // The 710 by 300 image is fitted to 355 by 150: half in each direction, so the ratio is
        // kept.
        QCOMPARE(program_->state().fittedLogoSize, QSize(355, 150));
        user::click(screen->findChild<QPushButton*>("ZetOver"));
        // The transferred logo takes the extension "peg", the last three characters of ".jpeg",
        // and its path is stored in the settings.
        const QString logo = program_->administration() + "/contribuutlogo.peg";
        QVERIFY(QFileInfo(logo).isFile());
        QCOMPARE(settingsfiles::loadLogoPath(program_->administration(),
                                             settingsfiles::Creator::MainScreen, QString()),
                 logo);
    }
};

KIWO_QTEST(InstellingenTest)

#include "instellingen_test.moc"
