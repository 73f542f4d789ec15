/*
 * Tests, through a main-screen testbed, that the budget buttons open their windows and that the
 * two chart buttons print charts into a report preview. Each test starts from init, which shows
 * the main screen and books two transactions, and cleanup closes any visible preview before the
 * testbed is destroyed. The chart 2 test compares pixels. It renders the printed chart item and a
 * chart built directly by TQuickReport14 into the same white 400 by 500 image, so equal images
 * mean the preview shows exactly what that report class builds.
 */
#include "core/data/databases.h"
#include "core/ledger/declar.h"
#include "core/report/barchart.h"
#include "core/statements/grafieken.h"
#include "support/qtestmain.h"
#include "support/reportsupport.h"
#include "support/screentestbed.h"
#include "ui/preview/reportpreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

// The budget screens and the two charts, opened from the main screen.
class BudgetMenuTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainScreenTestbed> program_;

    // Scans every top-level widget and returns the first visible ReportPreview, or null when none
    // is shown. Hidden previews are skipped, so a window closed in an earlier step is not picked
    // up.
    static ReportPreview* openPreview() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* preview = qobject_cast<ReportPreview*>(window);
                preview && preview->isVisible()) {
                return preview;
            }
        }
        return nullptr;
    }
    // The chart of a page drawn into a picture, as the painter draws it on paper.
    static QImage drawn(const std::function<void(QPainter&, const QRectF&)>& render) {
        // A fixed size and a white fill make two renders comparable pixel for pixel. RGB32 carries
        // no alpha, so only the drawn colours can differ.
        QImage image(400, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        render(painter, QRectF(0, 0, 400, 500));
        return image;
    }
    // Overload for a BarChart value, drawn with report::paintChart so it can be compared with the
    // render function of a printed chart item.
    static QImage drawn(const report::BarChart& chart) {
        return drawn([&chart](QPainter& painter, const QRectF& rect) {
            report::paintChart(painter, rect, chart);
        });
    }

private slots:
    void init() {
        program_ = std::make_unique<MainScreenTestbed>();
        program_->mainScreen().show();
        // Gives the books an income and an expense booking, so the charts have amounts to draw.
        declar::book(program_->data(), 701, 101, "contributie", QDate(2026, 1, 5), 400.0);
        declar::book(program_->data(), 101, 401, "huur", QDate(2026, 3, 5), 300.0);
    }
    void cleanup() {
        // The preview is a separate top-level window. Closing it here keeps it from still being
        // visible when the next test calls openPreview.
        if (ReportPreview* preview = openPreview()) {
            preview->close();
        }
        program_.reset();
    }

    void budgetButtonsOpenTheirScreens() {
        // Each budget window is closed again and the main screen must still be visible, so opening
        // a budget screen neither hides nor replaces it.
        user::click(program_->mainScreen().button(TForm1::Function::Begroting));
        QWidget* entry = MainScreenTestbed::visibleWindow("Invoer begrotinggegevens");
        QVERIFY(entry);
        entry->close();
        QVERIFY(program_->mainScreen().isVisible());
        user::click(program_->mainScreen().button(TForm1::Function::BegrotingVoortgang));
        QWidget* comparison = MainScreenTestbed::visibleWindow("Vergelijk begroting-voortgang");
        QVERIFY(comparison);
        comparison->close();
    }

    void chart2DrawsWhatTheCheckBoxesChoose() {
        // Grafiek2Optie2 starts checked, and one click clears it, so the printed chart is built
        // with that option off.
        auto* means = program_->mainScreen().findChild<QCheckBox*>("Grafiek2Optie2");
        QVERIFY(means && means->isChecked());
        user::click(means);
        user::click(program_->mainScreen().button(TForm1::Function::Grafiek2));
        QVERIFY(program_->mainScreen().isVisible());
        ReportPreview* preview = openPreview();
        QVERIFY(preview);
        const auto charts = reporttest::itemsOf<report::ChartItem>(preview->pages().front());
        QCOMPARE(charts.size(), size_t(1));
        const QImage printed = drawn(charts.front().render);

        // The same chart rebuilt outside the preview. build(true, false) must give the identical
        // picture and build(true, true) must not, which ties the second argument to the cleared
        // check box.
        TQuickReport14 expected(program_->data(), program_->state());
        expected.build(true, false);
        QCOMPARE(printed, drawn(expected.chart()));
        expected.build(true, true);
        QVERIFY(printed != drawn(expected.chart()));
    }

    void chart1PrintsBothCharts() {
        // Chart 1 puts both charts on one page, income first and expense second, told apart by
        // their titles.
        user::click(program_->mainScreen().button(TForm1::Function::Grafiek1));
        ReportPreview* preview = openPreview();
        QVERIFY(preview);
        const report::Page& page = preview->pages().front();
        const auto charts = reporttest::itemsOf<report::ChartItem>(page);
        QCOMPARE(charts.size(), size_t(2));
        QCOMPARE(charts[0].title, QString("INKOMSTEN"));
        QCOMPARE(charts[1].title, QString("UITGAVEN"));
    }
};

KIWO_QTEST(BudgetMenuTest)

#include "charts_test.moc"
