/*
 * Checks how TableGrid selects and draws rows: a click selects one whole row, and the selected row
 * takes its text colour, background and weight from selectedRowStyle or from a style a screen
 * sets. Screen puts a grid over a four-row, two-column model next to a line edit that can take the
 * focus away. The drawing checks count pixels in images grabbed from the viewport, and
 * PaintWatcher collects the regions the viewport repaints when the focus moves.
 */
#include "core/report/wincolor.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/widgets/tablegrid.h"

#include <QImage>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Pure red, which winColor(255) also gives.
const QColor kRed(255, 0, 0);

// A screen with a grid of four rows and a text field to take the focus away from it.
struct Screen {
    Screen() {
        model.setColumnCount(2);
        for (int row = 0; row < 4; ++row) {
            // Wide letters leave much ink, so the difference between bold and normal drawing shows
            // clearly in the pixel counts.
            model.appendRow({new QStandardItem(QStringLiteral("MMMMMM %1").arg(row)),
                             new QStandardItem(QStringLiteral("WWWW"))});
        }
        // The activation wait is left to the tests that look at pixels.
        grid.setModel(&model);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&grid);
        layout->addWidget(&field);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Always clicks the first cell of the row.
        user::clickCell(&grid, model.index(row, 0), modifiers);
    }

    QList<int> selectedRows() const {
        QList<int> rows;
        // selectedRows() only lists rows whose every column is selected, so a row with a single
        // selected cell does not appear.
        for (const QModelIndex& index : grid.selectionModel()->selectedRows()) {
            rows.append(index.row());
        }
        return rows;
    }

    // Strongly red pixels in the second cell of the row: the ink of its text. The first cell is
    // left out because it carries the focus frame while the grid has the focus.
    int redInk(int row) {
        const QImage image = grid.viewport()->grab().toImage();
        // Clipped to the grabbed image so that a partly hidden cell is never read outside its
        // bounds.
        const QRect cell = grid.visualRect(model.index(row, 1)).intersected(image.rect());
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The bool adds 1 for a strongly red pixel and 0 otherwise.
                count += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        return count;
    }

    QColor rowBackground(int row) {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(model.index(row, 1));
        // Sampled two pixels in from the right edge of the second cell, away from its short text.
        return image.pixelColor(cell.right() - 2, cell.center().y());
    }

    // Declared first so it is destroyed last: grid and field become its children through the
    // layout, and being destroyed earlier they leave it rather than being deleted by it; model
    // likewise outlives grid.
    QWidget window;
    QStandardItemModel model;
    TableGrid grid;
    QLineEdit field;
};

// Collects what the grid redraws.
class PaintWatcher : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Regions add up across paint events until the test resets them.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // The base filter returns false, so the paint event is still delivered and drawn.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TableGridTest : public QObject {
    Q_OBJECT
private slots:
    void selectsOneWholeRow();
    void selectedRowIsRedOnWhite();
    void selectedRowIsBoldOnlyWithoutFocus();
    void aScreensOwnStyleReplacesTheDefault();
    void drawsSelectedRowThatWay();
    void redrawsWhenTheFocusChanges();
};

void TableGridTest::selectsOneWholeRow() {
    Screen screen;
    screen.clickRow(1);
    // The click selected both cells of row 1, as the next check confirms.
    QCOMPARE(screen.selectedRows(), QList<int>{1});
    QVERIFY(screen.grid.selectionModel()->isSelected(screen.model.index(1, 1)));

    // Ctrl+click replaces the selection instead of extending it: one row with two cells, so two
    // indexes.
    screen.clickRow(3, Qt::ControlModifier);
    QCOMPARE(screen.selectedRows(), QList<int>{3});
    QCOMPARE(screen.grid.selectionModel()->selectedIndexes().size(), 2);
}

void TableGridTest::selectedRowIsRedOnWhite() {
    // Red text on white with and without the focus; only the weight depends on it.
    for (bool focus : {true, false}) {
        const RowStyle style = selectedRowStyle(focus);
        QCOMPARE(style.text, kRed);
        QCOMPARE(style.background, QColor(Qt::white));
    }
}

void TableGridTest::selectedRowIsBoldOnlyWithoutFocus() {
    QVERIFY(!selectedRowStyle(true).bold);
    QVERIFY(selectedRowStyle(false).bold);
}

void TableGridTest::aScreensOwnStyleReplacesTheDefault() {
    Screen screen;
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    screen.grid.setSelectedRowStyle([](bool gridHasFocus) {
        // Yellow (65535 in winColor) behind red text, bold while the grid has the focus, the
        // reverse of the default.
        return RowStyle{kRed, winColor(65535), gridHasFocus};
    });
    screen.clickRow(2);
    QTRY_COMPARE(screen.rowBackground(2), winColor(65535));
    QVERIFY(screen.redInk(2) > 0);
    // Rows that are not selected stay white.
    QCOMPARE(screen.rowBackground(1), QColor(Qt::white));
}

void TableGridTest::drawsSelectedRowThatWay() {
    Screen screen;
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    screen.clickRow(2);
    QTRY_VERIFY(screen.grid.hasFocus());

    QCOMPARE(screen.rowBackground(2), QColor(Qt::white));
    const int inkWithFocus = screen.redInk(2);
    QVERIFY(inkWithFocus > 0);
    // Rows that are not selected show no red ink at all.
    QCOMPARE(screen.redInk(1), 0);

    screen.field.setFocus();
    QTRY_VERIFY(!screen.grid.hasFocus());
    QCOMPARE(screen.rowBackground(2), QColor(Qt::white));
    // Bold letters leave more ink than the same letters drawn normally.
    QVERIFY(screen.redInk(2) > inkWithFocus * 5 / 4);
    QCOMPARE(screen.redInk(1), 0);
}

// The weight of the selected row follows the focus, so the grid must redraw it on every change.
void TableGridTest::redrawsWhenTheFocusChanges() {
    Screen screen;
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    screen.clickRow(2);
    QTRY_VERIFY(screen.grid.hasFocus());
    // Lets the repaints caused by the click finish before the watcher starts counting.
    QTest::qWait(20);

    const QRect selectedLine = screen.grid.visualRect(screen.model.index(2, 0))
                                   .united(screen.grid.visualRect(screen.model.index(2, 1)));
    PaintWatcher watcher;
    screen.grid.viewport()->installEventFilter(&watcher);

    screen.field.setFocus();
    // QRegion::contains(QRect) only holds when the whole line lies inside the repainted region.
    QTRY_VERIFY(watcher.painted.contains(selectedLine));

    // Cleared so that the repaint on getting the focus back is checked on its own.
    watcher.painted = QRegion();
    screen.grid.setFocus();
    QTRY_VERIFY(watcher.painted.contains(selectedLine));
}

KIWO_QTEST(TableGridTest)

#include "tablegrid_test.moc"
