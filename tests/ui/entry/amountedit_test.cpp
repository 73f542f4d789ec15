/*
 * Tests AmountEdit as a user types into it. It checks how text is parsed under the point or the
 * decimal-comma number format, which keys are refused and which tooltip explains why, how the
 * amount is formatted when the field loses focus, the limit of kMaxAmount, and the calculator
 * popup. Tests that need focus changes or tooltips use ShownField, a shown window with a second
 * line edit to move the focus to. The other tests use a bare AmountEdit.
 */
#include "support/qtestmain.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/calculatorpopup.h"

#include <QAction>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

// An amount field in a shown window, with a second field to move the focus to.
struct ShownField {
    // Members are set up in declaration order before this body runs, so showing the window also
    // shows both fields, which the window owns and deletes.
    ShownField() { window.show(); }
    QWidget window;
    AmountEdit* field = new AmountEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
};

// The amount field as a user types into it.
class AmountEditTest : public QObject {
    Q_OBJECT

private slots:
    // Columns: the number format, the text typed, whether value() holds an amount, and that
    // amount.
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
        // Under the point format, the comma groups thousands and needs three digits after it, so
        // "12,50" gives no amount.
        QTest::newRow("comma as thousands, badly grouped") << false << "12,50" << false << 0.0;
        QTest::newRow("lone minus") << false << "-" << false << 0.0;
        QTest::newRow("decimal comma") << true << "1.234,50" << true << 1234.5;
        QTest::newRow("decimal comma plain") << true << "12,5" << true << 12.5;
        // Under the decimal-comma format, the point groups thousands, so "12.5" is badly grouped
        // and gives no amount.
        QTest::newRow("point is thousands then") << true << "12.5" << false << 0.0;
        // 999,999,999.99 is exactly kMaxAmount, and the limit holds for the negative amount in
        // comma format as well.
        QTest::newRow("the largest amount") << false << "999,999,999.99" << true << kMaxAmount;
        QTest::newRow("the largest negative amount")
            << true << "-999999999,99" << true << -kMaxAmount;
    }

    void typedTextGivesTheAmount() {
        QFETCH(bool, decimalComma);
        QFETCH(QString, typed);
        QFETCH(bool, whole);
        QFETCH(double, amount);
        AmountEdit field;
        field.setNumberFormat(NumberFormat::withDecimalComma(decimalComma));
        QTest::keyClicks(&field, typed);
        // The text must equal what was typed, so no key in these rows is refused.
        QCOMPARE(field.text(), typed);
        QCOMPARE(field.value().has_value(), whole);
        if (whole) {
            QCOMPARE(*field.value(), amount);
        }
    }

    void lettersAndSecondSeparatorsAreRefused() {
        AmountEdit field;
        // The letters, the second point and the trailing minus are dropped, which leaves "12.34".
        QTest::keyClicks(&field, "1a2b.3.4-");
        QCOMPARE(field.text(), QString("12.34"));
        QCOMPARE(*field.value(), 12.34);
    }

    void showsTheAmountFormattedWhenLeft() {
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        AmountEdit* field = shown.field;
        QLineEdit* other = shown.other;
        field->setFocus();
        QTest::keyClicks(field, "1234.5");
        other->setFocus();
        // Leaving the field formats "1234.5" as "1,234.50"; QTRY allows the change to arrive after
        // the focus moves.
        QTRY_COMPARE(field->text(), QString("1,234.50"));
        QCOMPARE(*field->value(), 1234.5);
        field->setValue(100.004);
        QCOMPARE(*field->value(), 100.004); // the typed precision is kept
    }

    // Columns: the keys pressed, where "<" is backspace, and the display that must remain.
    void calculatorWorksLikeAPocketCalculator_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("sum") << "12+3="
                             << "15";
        // The calculator works left to right, so 2+3*4 gives (2+3)*4 = 20 rather than 14.
        QTest::newRow("left to right") << "2+3*4="
                                       << "20";
        QTest::newRow("decimals") << "10/4="
                                  << "2.5";
        QTest::newRow("point typed") << "1.5*2="
                                     << "3";
        // "=" right after an operator repeats the entry: 5+5 = 10.
        QTest::newRow("repeat the entry") << "5+="
                                          << "10";
        QTest::newRow("backspace") << "123<"
                                   << "12";
        QTest::newRow("divide by zero") << "7/0="
                                        << "Fout";
        // After an error, further keys leave "Fout" on the display.
        QTest::newRow("error holds until cleared") << "7/0=5+1="
                                                   << "Fout";
        // The display keeps the first 15 digits of a longer entry.
        QTest::newRow("more digits than fit") << "1234567890123456789"
                                              << "123456789012345";
    }

    void calculatorWorksLikeAPocketCalculator() {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        AmountEdit* field = shown.field;
        // The calculator opens when the field's RekenmachineOpenen action is triggered.
        field->findChild<QAction*>("RekenmachineOpenen")->trigger();
        CalculatorPopup* popup = field->calculator();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->displayText(), QString("0"));
        for (QChar key : keys) { // "<" stands for the backspace key
            if (key == '<') {
                QTest::keyClick(popup, Qt::Key_Backspace);
            } else {
                QTest::keyClick(popup, key.toLatin1());
            }
        }
        QCOMPARE(popup->displayText(), display);
    }

    void calculatorResultGoesIntoTheField() {
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        AmountEdit* field = shown.field;
        field->setNumberFormat(NumberFormat::withDecimalComma(true));
        QTest::keyClicks(field, "100");
        field->findChild<QAction*>("RekenmachineOpenen")->trigger();
        CalculatorPopup* popup = field->calculator();
        QCOMPARE(popup->displayText(), QString("100")); // it starts from the amount typed
        // 100 / 3 = 33.333..., and the field receives 33.33 when OK is clicked.
        for (const char* button : {"Delen", "Cijfer3"}) {
            QTest::mouseClick(popup->findChild<QPushButton*>(button), Qt::LeftButton);
        }
        // Under the decimal-comma format, the Komma button shows ",".
        QCOMPARE(popup->findChild<QPushButton*>("Komma")->text(), QString(","));
        QTest::mouseClick(popup->findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        QCOMPARE(*field->value(), 33.33); // money: whole cents

        // Escape closes it and leaves the field alone; an error is never handed over.
        field->findChild<QAction*>("RekenmachineOpenen")->trigger();
        QTest::keyClicks(popup, "9");
        // Escape throws away the 9 and leaves the field at 33.33.
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(*field->value(), 33.33);
        field->findChild<QAction*>("RekenmachineOpenen")->trigger();
        QTest::keyClicks(popup, "/0");
        // A division by zero keeps the popup open on "Fout" and leaves the field unchanged.
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(popup->displayText(), QString("Fout"));
        QVERIFY(popup->isVisible());
        QCOMPARE(*field->value(), 33.33);
    }

    void aKeyThatWouldGoBeyondTheLimitIsRefusedSayingSo_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // A tenth digit before the decimal point is refused, which keeps nine digits.
        QTest::newRow("a tenth digit") << "9999999999"
                                       << "999999999";
        QTest::newRow("a third decimal") << "-999999999.995"
                                         << "-999999999.99";
        // Every key from the tenth to the sixteenth is refused, so only the first nine digits
        // remain.
        QTest::newRow("sixteen digits") << "1234567890123456"
                                        << "123456789";
    }

    void aKeyThatWouldGoBeyondTheLimitIsRefusedSayingSo() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.field->setFocus();
        QTest::keyClicks(shown.field, typed);
        QCOMPARE(shown.field->text(), kept);
        // The kept text is still an amount, and the tooltip gives the limit in the point format.
        QVERIFY(shown.field->value());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QString("Een bedrag mag hoogstens 999,999,999.99 zijn (positief of negatief)."));
    }

    void aKeyThatCannotBelongInAnAmountIsRefusedSayingWhy_data() {
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QString>("typed"); // its last key is refused
        QTest::addColumn<QString>("message");
        // In these rows only the last key is refused, and the message names it; the separators in
        // the message follow the number format.
        QTest::newRow("a letter") << false << "12a"
                                  << "Een bedrag bestaat uit cijfers, met '.' voor de centen en "
                                     "',' tussen de duizendtallen; het teken 'a' is geweigerd.";
        QTest::newRow("a letter, decimal comma")
            << true << "7e"
            << "Een bedrag bestaat uit cijfers, met ',' voor de centen en '.' tussen de "
               "duizendtallen; het teken 'e' is geweigerd.";
        QTest::newRow("a minus inside") << false << "5-"
                                        << "Het minteken staat alleen vooraan in een bedrag.";
        QTest::newRow("a second decimal point")
            << false << "1.5."
            << QString::fromUtf8("Een bedrag heeft maar één '.' voor de centen.");
    }

    void aKeyThatCannotBelongInAnAmountIsRefusedSayingWhy() {
        QFETCH(bool, decimalComma);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.field->setNumberFormat(NumberFormat::withDecimalComma(decimalComma));
        shown.field->setFocus();
        QTest::keyClicks(shown.field, typed);
        // The field holds the typed text without its last character, the refused key.
        QCOMPARE(shown.field->text(), typed.chopped(1));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), message);
    }

    void whileTypingATextThatIsNoAmountSaysSo() {
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        AmountEdit* field = shown.field;
        field->setFocus();
        // "12,5" is not yet a valid amount, so the tooltip shows while the field still has the
        // focus.
        QTest::keyClicks(field, "12,5"); // thousands need three digits
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Dit is geen geldig bedrag; schrijf het als 1,234.50"));
        QVERIFY(field->hasFocus()); // said while the user is still typing

        // Typing on to "12,500" makes it a valid amount, the tooltip goes away, and the value
        // becomes 12500.
        QTest::keyClicks(field, "00"); // 12,500 is an amount
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(*field->value(), 12500.0);
    }

    void aCalculatedAmountBeyondTheLimitIsNoAmount() {
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        AmountEdit* field = shown.field;
        field->setNumberFormat(NumberFormat::withDecimalComma(true));
        field->findChild<QAction*>("RekenmachineOpenen")->trigger();
        // 99999 × 99999 = 9,999,800,001, which is above kMaxAmount, so after OK the field holds no
        // amount.
        QTest::keyClicks(field->calculator(), "99999*99999=");
        QTest::mouseClick(field->calculator()->findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(!field->value());
        // Hovering the field says why.
        QCOMPARE(field->toolTip(),
                 QString("Een bedrag mag hoogstens 999.999.999,99 zijn (positief of negatief)."));
    }

    void leavingARefusedAmountSaysHowToWriteIt() {
        ShownField shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        AmountEdit* field = shown.field;
        QLineEdit* other = shown.other;
        field->setFocus();
        // "12,50" is refused when the field is left, and its text stays as typed so the user can
        // correct it.
        QTest::keyClicks(field, "12,50"); // a decimal comma while the point is in force
        other->setFocus();
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Dit is geen geldig bedrag; schrijf het als 1,234.50"));
        QCOMPARE(field->text(), QString("12,50")); // left as typed for the user to mend
        QVERIFY(!field->value());
    }
};

// Registers the test class with the test runner.
KIWO_QTEST(AmountEditTest)
#include "amountedit_test.moc"
