/*
 * Checks the print previews. The main screen's statement buttons open at most one preview at a
 * time, and the preview window turns pages, saves a PDF and prints through the print dialog.
 * Failures end in a message box rather than a preview. Tests that need data start a
 * MainScreenTestbed, while the others build a ReportPreview directly from threePages. Dialogs are
 * answered by callbacks registered before the action that opens them, and cleanup closes any
 * visible preview before dropping the program.
 */
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/ledger/declar.h"
#include "core/report/bandreport.h"
#include "core/settings/appstate.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/accounts/invoeromschr.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/main.h"
#include "ui/widgets/tablegrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Scans all top-level widgets for ReportPreview windows and counts only the visible ones, so a
// closed preview is not counted.
std::vector<ReportPreview*> openPreviews() {
    std::vector<ReportPreview*> previews;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<ReportPreview*>(window); preview && preview->isVisible()) {
            previews.push_back(preview);
        }
    }
    return previews;
}

// Texts of the page's text items, in item order; other kinds of item are skipped.
QStringList pageTexts(const report::Page& page) {
    QStringList texts;
    for (const report::Item& item : page.items) {
        if (const auto* text = std::get_if<report::TextItem>(&item)) {
            texts << text->text;
        }
    }
    return texts;
}

// A report long enough for three pages: at 46 lines a page, 130 rows fill 46 + 46 lines and leave
// 38 for the third page.
std::vector<report::Page> threePages() {
    report::BandReport report;
    report.rowCount = 130; // 46 lines a page
    // Each detail band is 6 high and holds one text numbered from 1, so row 0 prints Regel 1 and
    // row 129 prints Regel 130.
    report.detail = [](int row) {
        report::Band band;
        band.height = 6;
        band.text(QRectF(0, 0, 50, 6), QStringLiteral("Regel %1").arg(row + 1));
        return band;
    };
    return report::layOut(report);
}

} // namespace

// The print previews as the user meets them: from the main screen's buttons and in the preview
// window itself.
class PreviewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

    // Only the tests that need data call this; the preview-window tests build their own
    // ReportPreview.
    void startProgram() { program_ = std::make_unique<MainScreenTestbed>(); }

    // Requires the button to be enabled before clicking, so a press while a preview is open also
    // checks that the button stays enabled.
    void press(TForm1::Function function) {
        QPushButton* button = program_->mainScreen().button(function);
        QVERIFY(button->isEnabled());
        user::click(button);
    }

    // Books one entry and recomputes the group totals, so the statements read totals that include
    // it.
    void book(int from, int to, double amount) {
        declar::book(program_->data(), from, to, "Test", QDate(2026, 3, 1), amount);
        declar::computeAllGroupTotals(program_->data());
    }

private slots:
    // Closes the visible previews first, then drops the program, so the next test's openPreviews
    // starts from none.
    void cleanup() {
        for (ReportPreview* preview : openPreviews()) {
            preview->close();
        }
        program_.reset();
    }

    void statementButtonsOpenOnePreviewAtATime_data() {
        QTest::addColumn<TForm1::Function>("function");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amount"); // of account 101 after the first booking
        // Both statements show 250.00 for account 101 after the booking from 701.
        QTest::newRow("Winst Verlies") << TForm1::Function::WinstVerlies << "WINST & VERLIES"
                                       << "250.00";
        QTest::newRow("Balans") << TForm1::Function::Balans << "BALANS"
                                << "250.00";
    }

    void statementButtonsOpenOnePreviewAtATime() {
        QFETCH(TForm1::Function, function);
        QFETCH(QString, title);
        QFETCH(QString, amount);
        startProgram();
        book(701, 101, 250);
        // A print year typed on the main screen must appear on the page.
        program_->mainScreen().findChild<QLineEdit*>("PrintJaar")->setText("2029");

        press(function);
        QCOMPARE(openPreviews().size(), size_t(1));
        ReportPreview* preview = openPreviews().front();
        // The main screen stays visible behind the preview, unlike when a function screen opens in
        // its place.
        QVERIFY(program_->mainScreen().isVisible());
        QCOMPARE(preview->pages().size(), size_t(1));
        const QStringList first = pageTexts(preview->pages().front());
        QVERIFY(first.contains(title));
        QVERIFY(first.contains("2029"));
        QVERIFY(first.contains(amount));

        // While the preview is open the button does nothing: no second preview, no new fill.
        book(701, 101, 100);
        press(function);
        QCOMPARE(openPreviews().size(), size_t(1));
        QCOMPARE(openPreviews().front(), preview);
        // The open preview keeps its first pages, still without the 100 booked since.
        QCOMPARE(pageTexts(preview->pages().front()), first);

        // Once the preview is closed, pressing again fills a new one, which now shows 250 + 100 =
        // 350.00.
        preview->close();
        press(function);
        QCOMPARE(openPreviews().size(), size_t(1));
        QVERIFY(pageTexts(openPreviews().front()->pages().front()).contains("350.00"));
    }

    void rekeningenOpensTheAccountScreenInPlaceOfTheMainScreen() {
        startProgram();
        press(TForm1::Function::Rekeningen);
        auto* shown = qobject_cast<TForm4*>(
            MainScreenTestbed::visibleWindow("Wijzigen rekeningomschrijvingen"));
        QVERIFY(shown);
        QVERIFY(!program_->mainScreen().isVisible());
        // The account screen opens in the main screen's place with 116 accounts in its grid.
        QCOMPARE(shown->grid()->model()->rowCount(), 116);
        user::click(shown->findChild<QPushButton*>("SRColorButton25"));
        QVERIFY(!shown->isVisible());
        QVERIFY(program_->mainScreen().isVisible());
    }

    void thePreviewTurnsPagesAndSavesAsPdf() {
        ReportPreview preview(threePages(), "Proef", "proef.pdf");
        preview.show();
        auto* label = preview.findChild<QLabel*>("BladNummer");
        // QTRY_COMPARE waits until the page label is filled after showing.
        QTRY_COMPARE(label->text(), QString("Blad 1 van 3"));
        preview.findChild<QAction*>("VolgendBlad")->trigger();
        QCOMPARE(label->text(), QString("Blad 2 van 3"));
        // Two more steps from page 2 leave the preview on page 3, so turning stops at the last
        // page.
        preview.findChild<QAction*>("VolgendBlad")->trigger();
        preview.findChild<QAction*>("VolgendBlad")->trigger();
        QCOMPARE(label->text(), QString("Blad 3 van 3"));

        QTemporaryDir out;
        const QString file = out.filePath("proef");
        // The save dialog is given a name without an extension, and the file is then read under
        // that name with .pdf added.
        user::whenDialogOpens([file](QWidget* dialog) { user::pickFile(dialog, file); });
        preview.findChild<QAction*>("OpslaanPdf")->trigger();
        QFile pdf(file + ".pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The first five bytes are compared with the PDF header.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void printingGoesThroughThePrintDialog() {
        ReportPreview preview(threePages(), "Proef", "proef.pdf");
        preview.show();
        QTemporaryDir out;
        const QString file = out.filePath("afgedrukt.pdf");
        bool printToFile = false;
        // The callback runs when the dialog opens; a failed QVERIFY inside it returns only from
        // the lambda.
        user::whenDialogOpens([&](QWidget* dialog) {
            QVERIFY(qobject_cast<QPrintDialog*>(dialog));
            // Without printers the dialog prints to a file, whose name the user types.
            if (auto* name = dialog->findChild<QLineEdit*>("filename")) {
                printToFile = true;
                name->setText(file);
            }
            // Accepts through the dialog's slot, as its OK button would.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        preview.findChild<QAction*>("Afdrukken")->trigger();
        // With a printer, the output does not land in the file, so there is nothing to check and
        // the test is skipped.
        if (!printToFile) {
            QSKIP("This machine has a printer; nothing to read back.");
        }
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void aFileThatCannotBeWrittenIsReported() {
        ReportPreview preview(threePages(), "Proef", "proef.pdf");
        QString message;
        user::whenDialogOpens([&message](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            message = box->text();
            box->accept();
        });
        // The test does not create bestaat-niet, so saving into it fails; saveAsPdf returns false
        // and reports the failure in a message box.
        QVERIFY(!preview.saveAsPdf(QDir::temp().filePath("bestaat-niet/proef.pdf")));
        QVERIFY(message.contains("kan niet worden geschreven"));
    }

    void anEngineErrorShowsItsOwnTextAndNoPreview() {
        // The page function throws a DataError instead of returning pages.
        ReportPreviewer previewer("Proef", "proef.pdf", []() -> std::vector<report::Page> {
            throw DataError("Bestand rekeningen.dbf is beschadigd.");
        });
        QString message;
        user::whenDialogOpens([&message](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            message = box->text();
            box->accept();
        });
        previewer.open(nullptr);
        // The box shows the error's text unchanged. Afterwards the previewer is no longer busy and
        // no preview is open.
        QCOMPARE(message, QString("Bestand rekeningen.dbf is beschadigd."));
        QVERIFY(!previewer.busy());
        QVERIFY(openPreviews().empty());
    }
};

KIWO_QTEST(PreviewTest)

#include "preview_test.moc"
