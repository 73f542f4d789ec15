/*
 * Runs the same checks against both open-item overviews: the payables screen TForm13 over the
 * payables table and the receivables screen TForm14 over the receivables table. Each test builds
 * its own testbed and screen through open(), which seeds three items and shows the screen. The
 * tests then compare the grid, the printed report with its total and the filter, and check that a
 * second print does not replace an open preview.
 */
#include "core/data/databases.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/overviews/openitemoverview.h"
#include "ui/preview/reportpreview.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The twin open-item overviews, each over a fresh administration.
class OpenItemOverviewTest : public QObject {
    Q_OBJECT

private:
    enum class Side { Payables, Receivables };

    // Owns the testbed and the screen; items points into the testbed's data. screen is declared
    // after books, so it is destroyed first.
    struct Overview {
        std::unique_ptr<BookingTestbed> books = std::make_unique<BookingTestbed>();
        std::unique_ptr<OpenItemOverview> screen;
        DbfTable* items = nullptr;
    };

    Overview open(Side side) {
        Overview overview;
        TDataModule1& data = overview.books->data();
        AppState& state = overview.books->state();
        state.associationName = "Schaakclub De Toren";
        if (side == Side::Payables) {
            overview.screen = std::make_unique<TForm13>(data, state);
            overview.items = &data.betalentabel;
        } else {
            overview.screen = std::make_unique<TForm14>(data, state);
            overview.items = &data.ontvangentabel;
        }
        // The amounts 120.00, -20.50 and 30.00 total 129.50; without the middle item they total
        // 150.00.
        addOpenItem(*overview.items, QDate(2026, 2, 1), "Drukkerij februari", 120.00);
        addOpenItem(*overview.items, QDate(2026, 2, 3), "Zaalhuur te veel betaald", -20.50);
        addOpenItem(*overview.items, QDate(2026, 2, 5), "Drukkerij maart", 30.00);
        overview.screen->show();
        return overview;
    }

    static QString printedText(OpenItemOverview& screen) {
        user::click(screen.findChild<QPushButton*>("Afdrukken"));
        ReportPreview* preview = screen.preview().preview();
        // When there is no preview the text is empty, so the caller's contains checks fail and
        // print it.
        if (!preview) {
            return QString();
        }
        const QString text = reporttest::textsOf(preview->pages().front()).join('|');
        preview->close();
        return text;
    }

private slots:
    // Runs once for the whole class, since each test makes its own Overview instead of relying on
    // init.
    void initTestCase() { reporttest::ensureGuiApplication(); }

    void listsFiltersAndPrintsWhatItShows_data() {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("title");
        QTest::newRow("te betalen")
            << Side::Payables << "Overzicht nog te betalen posten van : Schaakclub De Toren";
        QTest::newRow("te ontvangen")
            << Side::Receivables << "Overzicht nog te ontvangen posten van : Schaakclub De Toren";
    }

    void listsFiltersAndPrintsWhatItShows() {
        QFETCH(Side, side);
        QFETCH(QString, title);
        Overview overview = open(side);
        OpenItemOverview& screen = *overview.screen;
        QCOMPARE(screen.grid()->model()->rowCount(), 3);
        QCOMPARE(screen.grid()->model()->index(1, 2).data().toString(), QString("-20.50"));
        // The table is filtered while the screen shows it, even before anything is typed into a
        // box.
        QVERIFY(overview.items->filtered());
        QString text = printedText(screen);
        QVERIFY2(text.contains(title) && text.contains("€ 129.50"), qPrintable(text));

        // drukkerij matches the first and third items despite the capital, leaving 2 rows and a
        // total of € 150.00.
        QTest::keyClicks(screen.filterPanel()->editFor("Omschrijving"), "drukkerij");
        QCOMPARE(screen.grid()->model()->rowCount(), 2);
        text = printedText(screen);
        QVERIFY2(!text.contains("Zaalhuur") && text.contains("€ 150.00"), qPrintable(text));

        screen.close();
        // Closing removes the filter, empties the box and leaves all three items in the table.
        QVERIFY(!overview.items->filtered());
        QCOMPARE(screen.filterPanel()->editFor("Omschrijving")->text(), QString());
        QCOMPARE(overview.items->recordCount(), 3);
    }

    void aSecondPrintWhileThePreviewIsOpenDoesNothing() {
        Overview overview = open(Side::Payables);
        user::click(overview.screen->findChild<QPushButton*>("Afdrukken"));
        ReportPreview* first = overview.screen->preview().preview();
        QVERIFY(first);
        user::click(overview.screen->findChild<QPushButton*>("Afdrukken"));
        // The second click keeps the same preview instead of opening another.
        QCOMPARE(overview.screen->preview().preview(), first);
        first->close();
    }
};

KIWO_QTEST(OpenItemOverviewTest)
#include "openitemoverview_test.moc"
