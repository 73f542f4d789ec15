/*
 * Checks BalanceLabel's text, colour and right alignment for amounts set through setAmount with a
 * NumberFormat, and that the colour turns back to grey after a negative amount.
 */
#include "core/settings/numberformat.h"
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/widgets/balancelabel.h"

#include <QTest>

namespace {
// Expected text colours: red for amounts below zero, grey for the rest.
const QColor kRed(255, 0, 0);
const QColor kGrey(170, 170, 170);
} // namespace

class BalanceLabelTest : public QObject {
    Q_OBJECT
private slots:
    void showsAmountRightAligned_data();
    void showsAmountRightAligned();
    void turnsGreyAgainAfterANegativeAmount();
};

void BalanceLabelTest::showsAmountRightAligned_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("positive") << 1234.5 << false << "1,234.50" << kGrey;
    // -0.004 shows as 0.00 and stays grey, so the colour follows the shown amount rather than the
    // sign of the raw value.
    QTest::newRow("rounds to zero") << -0.004 << false << "0.00" << kGrey;
    QTest::newRow("negative") << -12.5 << false << "-12.50" << kRed;
    // Rounded to two decimals, with thousands grouped by commas.
    QTest::newRow("large negative") << -1234567.891 << false << "-1,234,567.89" << kRed;
    // With the decimal comma the separators swap: dots group the thousands and a comma marks the
    // decimals.
    QTest::newRow("decimal comma") << 1234.5 << true << "1.234,50" << kGrey;
    QTest::newRow("decimal comma negative") << -1234.5 << true << "-1.234,50" << kRed;
}

void BalanceLabelTest::showsAmountRightAligned() {
    QFETCH(double, value);
    QFETCH(bool, decimalComma);
    QFETCH(QString, text);
    QFETCH(QColor, colour);

    BalanceLabel label;
    // Each row makes a fresh label, so a single setAmount call decides its text and colour.
    label.setAmount(value, NumberFormat::withDecimalComma(decimalComma));

    QCOMPARE(label.text(), text);
    QCOMPARE(user::textColour(&label), colour);
    QVERIFY(label.alignment() & Qt::AlignRight);
}

void BalanceLabelTest::turnsGreyAgainAfterANegativeAmount() {
    BalanceLabel label;
    // A default NumberFormat uses the decimal point, as the expected 5.00 shows.
    label.setAmount(-5, NumberFormat());
    QCOMPARE(user::textColour(&label), kRed);
    label.setAmount(5, NumberFormat());
    QCOMPARE(label.text(), QStringLiteral("5.00"));
    QCOMPARE(user::textColour(&label), kGrey);
}

KIWO_QTEST(BalanceLabelTest)

#include "balancelabel_test.moc"
