/*
 * Table test of winColor, which turns a 32-bit value into a QColor with red in the lowest byte,
 * then green, then blue. For example, 65535 is 0x00FFFF and gives yellow, and 5252903 is 0x502727
 * and gives (39, 39, 80).
 */
#include "core/report/wincolor.h"
#include "support/qtestmain.h"

#include <QTest>

class WinColorTest : public QObject {
    Q_OBJECT
private slots:
    void converts_data();
    void converts();
};

// QtTest runs converts() once for each row added here, and QFETCH reads its columns by name.
void WinColorTest::converts_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("black") << quint32(0) << QColor(0, 0, 0);
    QTest::newRow("red") << quint32(255) << QColor(255, 0, 0);
    QTest::newRow("yellow") << quint32(65535) << QColor(255, 255, 0);
    // 4194304 is 0x400000: only the third byte is set, so only blue, at 64.
    QTest::newRow("dark blue") << quint32(4194304) << QColor(0, 0, 64);
    QTest::newRow("blue") << quint32(10747904) << QColor(0, 0, 164);
    QTest::newRow("slate") << quint32(5252903) << QColor(39, 39, 80);
    QTest::newRow("lavender") << quint32(14134444) << QColor(172, 172, 215);
    QTest::newRow("white") << quint32(16777215) << QColor(255, 255, 255);
}

void WinColorTest::converts() {
    QFETCH(quint32, value);
    QFETCH(QColor, expected);
    QCOMPARE(winColor(value), expected);
}

KIWO_QTEST(WinColorTest)

#include "wincolor_test.moc"
