#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/widgets/codepagelineedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>
#include <QtTest>

// A text field whose text goes into the tables, typed into and pasted into as a user does.
class CodePageLineEditTest : public QObject {
    Q_OBJECT

private slots:
    void refusesWhatATableCannotHoldAndNamesIt_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("named"); // how the refusal names the character; empty: taken
        QTest::newRow("accented and euro") << QString::fromUtf8("é € “x”") << false << QString();
        QTest::newRow("snowman") << QString::fromUtf8("☃") << false << QString::fromUtf8("'☃'");
        QTest::newRow("emoji, whole")
            << QString::fromUtf8("😀") << false << QString::fromUtf8("'😀'");
        QTest::newRow("pasted tab") << QString("Huur\tzaal") << true << QString("U+0009 (tab)");
        QTest::newRow("pasted line break")
            << QString("regel\neen") << true << QString("U+000A (regeleinde)");
        QTest::newRow("pasted carriage return")
            << QString("regel\r") << true << QString("U+000D (regeleinde)");
        QTest::newRow("pasted plain text") << QString("Huur zaal") << true << QString();
    }

    void refusesWhatATableCannotHoldAndNamesIt() {
        QFETCH(QString, input);
        QFETCH(bool, pasted);
        QFETCH(QString, named);
        QWidget window;
        auto* field = new CodePageLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTest::keyClicks(field, "Zaal ");
        QToolTip::hideText();
        if (pasted) {
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            user::type(field, input);
        }
        if (named.isEmpty()) {
            QCOMPARE(field->text(), "Zaal " + input);
            QVERIFY(!QToolTip::isVisible());
        } else {
            QCOMPARE(field->text(), QString("Zaal "));
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(),
                     "Het teken " + named + " kan niet worden opgeslagen en is geweigerd.");
        }
    }
};

KIWO_QTEST(CodePageLineEditTest)
#include "codepagelineedit_test.moc"
