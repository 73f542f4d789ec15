/*
 * Runs the program's print command end to end on a fresh administration holding three bookings,
 * then reads each written PDF back with the external pdftotext tool and compares its lines with
 * the expected text. pdfPages splits the extracted text into pages on form feeds, and words
 * collapses blanks so a comparison ignores column spacing. Further tests cover the decimal comma
 * setting, stale group totals, refused input, free year text and printing with no display.
 */
#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "core/settings/settingsfiles.h"
#include "support/administration.h"
#include "support/reportsupport.h"
#include "support/runcommand.h"
#include "support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The text of a PDF as an independent reader extracts it, one page after another.
QStringList pdfPages(const QString& file) {
    // Runs pdftotext with -layout, which keeps the fields of a printed line on one text line, and
    // "-" as output so the text arrives on standard output. EXPECT is used rather than ASSERT
    // because gtest's ASSERT macros only work in functions returning void.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // A form feed after the last page leaves an empty last piece, which is dropped so the list
    // size equals the page count.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// Collapses runs of blanks, so that a line reads as its words.
QString words(const QString& text) {
    return text.simplified();
}

class Print : public ::testing::Test {
protected:
    // The bookings give the figures the cases check: bank 101 ends at 1250.00 - 300.25 = 949.75,
    // the result is 1250.00 + 12.50 - 300.25 = 962.25, and both TOTAAL amounts are 1250.00 + 12.50
    // = 300.25 + 962.25 = 1262.50.
    void SetUp() override {
        reporttest::ensureGuiApplication();
        settingsfiles::saveAssociationName(admin_.path(), QStringLiteral("Schaakclub De Toren"));
        ASSERT_EQ(runCommand({"book", admin_.path(), "701", "101", "1250"}).status, 0);
        ASSERT_EQ(runCommand({"book", admin_.path(), "101", "401", "300.25"}).status, 0);
        ASSERT_EQ(runCommand({"book", admin_.path(), "901", "111", "12.50"}).status, 0);
    }

    QString pdf(const QString& name) const { return output_.file(name); }

    FreshAdministration admin_;
    TempDir output_;
};

TEST_F(Print, EachReportReadsBackFromItsPdf) {
    // Each case names a report, the page count pdftotext must find, and lines that must each equal
    // a whole line of the first page once blanks are collapsed.
    struct Case {
        QString report;
        int pages;
        QStringList lines; // each found on some line of the first page, blanks collapsed
    };
    const std::vector<Case> cases = {
        {"winstverlies",
         1,
         {"WINST & VERLIES 2030 van: Schaakclub De Toren", "INKOMSTEN UITGAVEN",
          "Contributies 1,250.00 Huur zaal 300.25",
          "Contributies en donaties 1,250.00 Huisvesting 300.25", "stortingverschillen 12.50",
          "Positief resultaat (Over) 962.25", "TOTAAL € 1,262.50 TOTAAL € 1,262.50"}},
        {"balans",
         1,
         {"BALANS 2030 van : Schaakclub De Toren", "DEBET CREDIT", "Eigen vermogen (oud) 0.00",
          "Bank 1 949.75", "kas 1 12.50", "Positief resultaat (vermogenstoename) 962.25",
          "TOTALEN € 962.25 € 962.25", "Eigen vermogen nieuw (POSITIEF) 962.25"}},
        {"rekeningen",
         3,
         {"Rekeningoverzicht van Schaakclub De Toren", "Nummer Rekeningnaam Huidig Saldo",
          "101 Bank 1 949.75", "100 Banken 949.75",
          "Rekeningoverzicht van Schaakclub De Toren Datum : " +
              QDate::currentDate().toString("dd-MM-yyyy") + " Blad : 1"}},
    };
    for (const Case& c : cases) {
        const QString file = pdf(c.report + ".pdf");
        const CommandResult result =
            runCommand({"print", admin_.path(), c.report, "--pdf", file, "--year", "2030"});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const QStringList pages = pdfPages(file);
        ASSERT_EQ(pages.size(), c.pages) << c.report.toStdString();
        QStringList lines;
        // Lines are matched whole through contains on the list, so "Bank 1 949.75" must be an
        // entire printed line, not part of one.
        for (const QString& line : pages.front().split('\n')) {
            lines << words(line);
        }
        for (const QString& expected : c.lines) {
            EXPECT_TRUE(lines.contains(expected))
                << c.report.toStdString() << ": no line \"" << expected.toStdString() << "\" in\n"
                << pages.front().toStdString();
        }
        // Every page, not only the first, must show the association name.
        for (const QString& page : pages) {
            EXPECT_TRUE(page.contains("Schaakclub De Toren")) << "footer";
        }
    }
}

// Turning on decimalComma in the administration's config must switch the printed amounts to
// commas, so 949.75 becomes 949,75; without --year the title carries the current calendar year.
TEST_F(Print, TheDecimalCommaOfTheAdministrationIsUsed) {
    ConfigRecord config;
    config.decimalComma = true;
    settingsfiles::saveConfig(admin_.path(), config);
    const QString file = pdf("balans.pdf");
    ASSERT_EQ(runCommand({"print", admin_.path(), "balans", "--pdf", file}).status, 0);
    // Pages are joined so the checks do not depend on which page holds each text.
    const QString text = words(pdfPages(file).join(' '));
    EXPECT_TRUE(text.contains("Bank 1 949,75")) << text.toStdString();
    EXPECT_TRUE(text.contains("TOTALEN € 962,25 € 962,25")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BALANS %1").arg(QDate::currentDate().year())));
}

// Group accounts 100 and 700 are given balances that disagree with the bookings; the printed group
// total must still read 1,250.00, not the stored 5000.00 or -3.00.
TEST_F(Print, StaleGroupTotalsAreBroughtUpToDateFirst) {
    {
        // The inner scope ends this handle on the tables before the print command opens them.
        OpenedTables data(admin_.path());
        reporttest::setBalances(data, {{100, 5000.00}, {700, -3.00}});
    }
    const QString file = pdf("winstverlies.pdf");
    ASSERT_EQ(runCommand({"print", admin_.path(), "winstverlies", "--pdf", file}).status, 0);
    const QString text = words(pdfPages(file).join(' '));
    EXPECT_TRUE(text.contains("Contributies en donaties 1,250.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("TOTAAL € 1,262.50 TOTAAL € 1,262.50")) << text.toStdString();
}

TEST_F(Print, BadInputIsRefusedAndWritesNothing) {
    // After every case this file must still be absent, so a case that wrote it and then refused
    // would fail.
    const QString file = pdf("uit.pdf");
    struct Case {
        QStringList arguments;
        QString message;
    };
    // The cases cover an unknown report, a filter on a report that takes none, a filter field
    // outside the listed ones, a filter without "=", no --pdf, a year one character too long or
    // holding a line break, --pdf without a value, a directory that is no administration, and an
    // output path in a missing directory.
    const std::vector<Case> cases = {
        {{"print", admin_.path(), "kasboek", "--pdf", file}, "Onbekend rapport 'kasboek'"},
        {{"print", admin_.path(), "balans", "--pdf", file, "--filter", "Datum=1"},
         "Het rapport balans kan niet worden gefilterd."},
        {{"print", admin_.path(), "journaal", "--pdf", file, "--filter", "Saldo=1"},
         "met als veld een van: Boekstuk, Datum, Omschrijving, Vanrekening, Naarrekening"},
        {{"print", admin_.path(), "tebetalen", "--pdf", file, "--filter", "Omschrijving"},
         "--filter verwacht VELD=TEKST"},
        {{"print", admin_.path(), "balans"}, "--pdf"},
        {{"print", admin_.path(), "balans", "--pdf", file, "--year",
          QString(AppState::kPrintYearLength + 1, '9')},
         "is te lang (21 tekens, hoogstens 20)"},
        {{"print", admin_.path(), "balans", "--pdf", file, "--year", "2025\n2026"},
         "Het jaar bevat het teken U+000A (regeleinde), dat niet kan worden afgedrukt."},
        {{"print", admin_.path(), "balans", "--pdf"}, "mist een waarde"},
        {{"print", output_.path(), "balans", "--pdf", file}, "geen administratie"},
        {{"print", admin_.path(), "balans", "--pdf", output_.file("nergens/uit.pdf")},
         "kan niet worden geschreven"},
    };
    for (const Case& c : cases) {
        const CommandResult result = runCommand(c.arguments);
        EXPECT_NE(result.status, 0) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

// The longest year accepted, "Boekjaar 2025 - 2026", has exactly kPrintYearLength (20) characters,
// and each year text must print verbatim after BALANS.
TEST_F(Print, TheYearIsAnyTextTheMainScreenTakes) {
    const QString longest = QStringLiteral("Boekjaar 2025 - 2026");
    ASSERT_EQ(longest.size(), AppState::kPrintYearLength);
    for (const QString& year : {QStringLiteral("24"), QStringLiteral("2025/2026"), longest}) {
        const QString file = pdf("balans.pdf");
        const CommandResult result =
            runCommand({"print", admin_.path(), "balans", "--pdf", file, "--year", year});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(words(pdfPages(file).front()).contains("BALANS " + year + " van :"))
            << year.toStdString();
    }
}

// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed from the child's environment, so the
// binary must print with no display; it reports the page count as "3 bladen" on standard output.
TEST_F(Print, TheProgramPrintsWithoutADisplay) {
    const QString file = pdf("rekeningen.pdf");
    QProcess kiwo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    kiwo.setProcessEnvironment(environment);
    kiwo.start(KIWO_BINARY, {"print", admin_.path(), "rekeningen", "--pdf", file});
    ASSERT_TRUE(kiwo.waitForFinished(60000));
    EXPECT_EQ(kiwo.exitCode(), 0) << kiwo.readAllStandardError().toStdString();
    EXPECT_TRUE(kiwo.readAllStandardOutput().contains("3 bladen"));
    EXPECT_EQ(pdfPages(file).size(), 3);
}

} // namespace
