/*
 * Types and pastes into a CodePageLineEdit on a shown window, then checks which text it takes and
 * which tooltip it raises when it refuses. A refusal leaves the field's text unchanged and names
 * the refused character. When the field is already at its maximum length, the refusal gives the
 * length instead. Each test builds its own window, which owns the field.
 */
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
        // Accented letters, the euro sign and curly quotes are all taken.
        QTest::newRow("accented and euro") << QString::fromUtf8("é € “x”") << false << QString();
        QTest::newRow("snowman") << QString::fromUtf8("☃") << false << QString::fromUtf8("'☃'");
        // The emoji takes two UTF-16 units in a QString, yet the refusal names it whole.
        QTest::newRow("emoji, whole")
            << QString::fromUtf8("😀") << false << QString::fromUtf8("'😀'");
        // Pasted control characters are named by their code point and a word; line feed and
        // carriage return are both called regeleinde.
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
        // Typing some text first shows that a refusal keeps it and drops all of the new input.
        QTest::keyClicks(field, "Zaal ");
        // Hidden so that a tooltip left over from earlier cannot count for this row.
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
            // The whole paste is refused, not only its bad character, so "Huur\tzaal" adds
            // nothing.
            QCOMPARE(field->text(), QString("Zaal "));
            // The tooltip may appear after the key event returns, so QTRY_VERIFY waits for it.
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(),
                     "Het teken " + named + " kan niet worden opgeslagen en is geweigerd.");
        }
    }

    void aCharacterPastTheMaximumLengthSaysHowLongTheTextMayBe_data() {
        QTest::addColumn<QString>("extra"); // typed after a full text
        QTest::newRow("a letter") << QString("x");
        QTest::newRow("a character no table can hold") << QString::fromUtf8("☃");
    }

    void aCharacterPastTheMaximumLengthSaysHowLongTheTextMayBe() {
        QFETCH(QString, extra);
        QWidget window;
        auto* field = new CodePageLineEdit(&window);
        field->setMaxLength(40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        // The 37-character text is padded with x to exactly 40, the maximum, so typing it raises
        // no tooltip.
        const QString full =
            QString("Contributie voorjaar en najaar 2026, ").leftJustified(40, 'x');
        QTest::keyClicks(field, full);
        QVERIFY(!QToolTip::isVisible());
        // The field is full, so the extra character gets the length message, even ☃, which would
        // otherwise be refused by name.
        user::type(field, extra);
        QCOMPARE(field->text(), full);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QString("De tekst mag hoogstens 40 tekens bevatten; dit teken is geweigerd."));

        // A refusal for a character that cannot be stored still names that character.
        QTest::keyClick(field, Qt::Key_Backspace);
        // One backspace leaves 39 characters, so ☃ now fits and is refused for its own sake, with
        // the text refusedMessage builds.
        user::type(field, QString::fromUtf8("☃"));
        QCOMPARE(QToolTip::text(), CodePageLineEdit::refusedMessage(QString::fromUtf8("☃")));
    }
};

KIWO_QTEST(CodePageLineEditTest)
#include "codepagelineedit_test.moc"
