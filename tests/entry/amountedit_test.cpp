/*
 * Drives an AmountEdit with simulated key clicks and checks which text it keeps, what value()
 * yields, and how it reacts when the focus leaves. One data-driven case runs the same typing under
 * the decimal point or the decimal comma. The focus cases need a shown window with a second line
 * edit to take the focus, and they use QTRY_ macros because the reformatting or tooltip may follow
 * the focus event. KIWO_QTEST registers the class with the shared test main.
 */
#include "support/qtestmain.h"
#include "widgets/amountedit.h"

#include <QToolTip>
#include <QtTest>

// The amount field as a user types into it.
class AmountEditTest : public QObject {
    Q_OBJECT

private slots:
    // Each row holds whether the comma is the decimal separator, the keys typed, whether value()
    // must hold an amount, and that amount, which is only checked when it does. Rows with whole
    // false expect the text kept but no value, e.g. "12,50" under the point format.
    void typedTextGivesTheAmount_data() {
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("amount");
        QTest::newRow("plain") << false << "25" << true << 25.0;
        QTest::newRow("decimals") << false << "1234.5" << true << 1234.5;
        QTest::newRow("thousands") << false << "1,234.50" << true << 1234.5;
        QTest::newRow("negative") << false << "-75" << true << -75.0;
        QTest::newRow("three decimals") << false << "100.004" << true << 100.004;
        QTest::newRow("empty is zero") << false << "" << true << 0.0;
        QTest::newRow("comma as thousands, badly grouped") << false << "12,50" << false << 0.0;
        QTest::newRow("lone minus") << false << "-" << false << 0.0;
        QTest::newRow("decimal comma") << true << "1.234,50" << true << 1234.5;
        QTest::newRow("decimal comma plain") << true << "12,5" << true << 12.5;
        QTest::newRow("point is thousands then") << true << "12.5" << false << 0.0;
    }

    // The text is compared with what was typed first, so each row only tests the parsing of text
    // the field accepted. Reading *value() is guarded by whole because an empty optional must not
    // be dereferenced.
    void typedTextGivesTheAmount() {
        QFETCH(bool, decimalComma);
        QFETCH(QString, typed);
        QFETCH(bool, whole);
        QFETCH(double, amount);
        AmountEdit field;
        field.setNumberFormat(NumberFormat::withDecimalComma(decimalComma));
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), typed);
        QCOMPARE(field.value().has_value(), whole);
        if (whole) {
            QCOMPARE(*field.value(), amount);
        }
    }

    // The expected "12.34" shows that the field drops each key that would break the amount: the
    // letters, the second point and a minus after digits.
    void lettersAndSecondSeparatorsAreRefused() {
        AmountEdit field;
        QTest::keyClicks(&field, "1a2b.3.4-");
        QCOMPARE(field.text(), QString("12.34"));
        QCOMPARE(*field.value(), 12.34);
    }

    // Both fields are children of one shown window, so moving the focus to the other line edit is
    // a real focus-out. "1,234.50" shows grouping and two decimals once the field is left.
    void showsTheAmountFormattedWhenLeft() {
        QWidget window;
        auto* field = new AmountEdit(&window);
        auto* other = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTest::keyClicks(field, "1234.5");
        other->setFocus();
        QTRY_COMPARE(field->text(), QString("1,234.50"));
        QCOMPARE(*field->value(), 1234.5);
        field->setValue(100.004);
        QCOMPARE(*field->value(), 100.004); // the typed precision is kept
    }

    // A refused amount stays in the field with no value. The expected tooltip quotes the example
    // form of the point format, 1,234.50.
    void leavingARefusedAmountSaysHowToWriteIt() {
        QWidget window;
        auto* field = new AmountEdit(&window);
        auto* other = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTest::keyClicks(field, "12,50"); // a decimal comma while the point is in force
        other->setFocus();
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Dit is geen geldig bedrag; schrijf het als 1,234.50"));
        QCOMPARE(field->text(), QString("12,50")); // left as typed for the user to mend
        QVERIFY(!field->value());
    }
};

// Registers the class through a static initializer so the shared main finds it. The moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
KIWO_QTEST(AmountEditTest)
#include "amountedit_test.moc"
