/*
 * Tests the TForm12 popup that showOver places over a window, or over the primary screen's
 * available area when given a null pointer. The checks cover its size, label text, colours and
 * bold font, its centring within two pixels, and that the window under it keeps activation and
 * focus. The popup hides when its countdown runs out or the mouse enters it, after which
 * remainingMs() is checked to be -1, and showing it again restarts the countdown.
 */
#include "support/qtestmain.h"
#include "ui/widgets/verwerkt.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with a text field that has the keyboard focus.
struct Screen {
    Screen() {
        window.setGeometry(100, 100, 600, 400);
        // The layout installs itself on the window; addWidget then makes field a child, which is
        // destroyed before the window because it is declared later.
        new QVBoxLayout(&window);
        window.layout()->addWidget(&field);
        window.show();
        window.activateWindow();
        field.setFocus();
    }
    QWidget window;
    QLineEdit field;
};

QLabel* textOf(const TForm12& popup) {
    // Returns the first QLabel below the popup, or null when there is none.
    return popup.findChild<QLabel*>();
}

} // namespace

class VerwerktTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheMessageCentredOverTheScreen();
    void keepsTheFocusOnTheScreen();
    void hidesWhenTheTimeIsUp();
    void hidesWhenTheMouseMovesOverIt();
    void showingAgainRestartsTheCountdown();
    void showsOverTheDesktopWithoutAScreen();
};

void VerwerktTest::showsTheMessageCentredOverTheScreen() {
    Screen screen;
    TForm12 popup;
    popup.showOver(&screen.window);

    QVERIFY(popup.isVisible());
    QCOMPARE(popup.size(), QSize(337, 38));
    QLabel* text = textOf(popup);
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Gegevens verwerkt in de administratie"));
    QVERIFY(text->font().bold());
    QCOMPARE(popup.palette().color(QPalette::Window), QColor(0, 100, 26));
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    const QPoint screenCentre = screen.window.mapToGlobal(screen.window.rect().center());
    // Allows two pixels for integer rounding of centres, such as with the width of 337.
    QVERIFY((popup.geometry().center() - screenCentre).manhattanLength() <= 2);
}

void VerwerktTest::keepsTheFocusOnTheScreen() {
    Screen screen;
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    QTRY_VERIFY(screen.field.hasFocus());

    TForm12 popup;
    popup.showOver(&screen.window);
    QVERIFY(popup.isVisible());
    // Gives activation and focus events time to arrive before checking that nothing moved.
    QTest::qWait(50);

    QVERIFY(screen.window.isActiveWindow());
    QVERIFY(screen.field.hasFocus());
}

void VerwerktTest::hidesWhenTheTimeIsUp() {
    TForm12 popup;
    popup.showOver(nullptr);
    QVERIFY(popup.isVisible());
    // Five times the display time leaves room for a late timer.
    QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), TForm12::kDisplayMs * 5);
    QCOMPARE(popup.remainingMs(), -1);
}

void VerwerktTest::hidesWhenTheMouseMovesOverIt() {
    TForm12 popup;
    popup.showOver(nullptr);
    QVERIFY(popup.isVisible());

    const QPointF inside(10, 10);
    QEnterEvent enter(inside, inside, popup.mapToGlobal(inside));
    // sendEvent delivers at once, so the popup must already be hidden at the next line.
    QApplication::sendEvent(&popup, &enter);

    QVERIFY(!popup.isVisible());
    QCOMPARE(popup.remainingMs(), -1);
}

void VerwerktTest::showingAgainRestartsTheCountdown() {
    TForm12 popup;
    popup.showOver(nullptr);
    // After a quarter of the display time the countdown is well below its start.
    QTest::qWait(TForm12::kDisplayMs / 4);
    const int before = popup.remainingMs();
    QVERIFY(before < TForm12::kDisplayMs);

    popup.showOver(nullptr);
    QVERIFY(popup.isVisible());
    // A second showOver while visible must set the countdown higher again.
    QVERIFY(popup.remainingMs() > before);

    // After the mouse sent it away, the next save shows it again with a full countdown.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), popup.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&popup, &enter);
    QVERIFY(!popup.isVisible());
    popup.showOver(nullptr);
    QVERIFY(popup.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), TForm12::kDisplayMs * 5);
}

void VerwerktTest::showsOverTheDesktopWithoutAScreen() {
    TForm12 popup;
    popup.showOver(nullptr);
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY((popup.geometry().center() - desktop.center()).manhattanLength() <= 2);
}

KIWO_QTEST(VerwerktTest)

#include "verwerkt_test.moc"
