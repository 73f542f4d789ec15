/*
 * Drives RichTextEditor the way a user would, in a shown window that also carries its format menu,
 * with keys sent by the `user` helpers. Dialogs are answered by a callback that is given to
 * `user::whenDialogOpens` before the menu item is chosen and receives the dialog as a QWidget.
 * Each test builds its own EditorWindow, so no state carries over between tests. Results are read
 * back from the document's character formats, or in one test from pixels grabbed from the
 * viewport. Most tests end by checking that the window is active again with the focus in the
 * editor.
 */
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/widgets/richtexteditor.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// A window with the editor and its "Opmaak" menu, as the letter editor and the viewer hold them.
struct EditorWindow {
    QMainWindow window;
    // selectionStaysVisibleWithoutFocus expects this colour as the palette's Base colour.
    RichTextEditor* editor = new RichTextEditor(QColor(251, 249, 249));
    QLineEdit* other = new QLineEdit;

    EditorWindow() {
        RichTextEditor::addFormatMenu(*window.menuBar(), *editor);
        // The editor and the line edit are created without a parent; the layout on body and
        // setCentralWidget hand them to the window, which deletes them with itself.
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->addWidget(editor);
        layout->addWidget(other);
        window.setCentralWidget(body);
        window.resize(500, 300);
        window.show();
        window.activateWindow();
        // Keys sent later only reach the editor once the window is active; on a failure QVERIFY
        // returns from the constructor, so the focus is then never set.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
    }

    // After a dialog: the window is active again with the focus in the editor.
    void backInFront() {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), editor);
    }

    // trigger() emits triggered() directly, so a dialog the action opens runs inside this call;
    // that is why tests register their dialog handler first.
    void choose(const QString& item) {
        // findChild searches by objectName, so the menu must carry the object name "Opmaak", not
        // only that title.
        QMenu* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("Opmaak"));
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            // The text must match exactly, so a title with a mnemonic '&' would not be found.
            if (action->text() == item) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no item ") + item));
    }

    // The format of the character at `position` (0 is the first character).
    QTextCharFormat formatAt(int position) const {
        QTextCursor cursor(editor->document());
        // charFormat() gives the format of the character before the cursor, hence the +1: position
        // 0 puts the cursor at 1 and reads the format of the 'r'.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
};

// Selects the first word of "rood zwart" with Shift+Right, as a user does.
void selectFirstWord() {
    user::key(Qt::Key_Home);
    // Four steps select positions 0 to 3, "rood"; the space at 4 stays out.
    for (int i = 0; i < 4; ++i) {
        user::key(Qt::Key_Right, Qt::ShiftModifier);
    }
}

} // namespace

class RichTextEditorTest : public QObject {
    Q_OBJECT
private slots:
    void colourGoesToTheSelectionOnly();
    void colourWithoutSelectionChangesNothing();
    void cancelledColourChangesNothing();
    void fontDialogStartsFromTheSelectionAndAppliesToIt();
    void tabTypesATab();
    void selectionStaysVisibleWithoutFocus();
};

void RichTextEditorTest::colourGoesToTheSelectionOnly() {
    EditorWindow shown;
    user::typeHere(QStringLiteral("rood zwart"));
    selectFirstWord();
    user::whenDialogOpens([](QWidget* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        QVERIFY(colours);
        colours->setCurrentColor(Qt::red);
        colours->accept();
    });
    shown.choose(QStringLiteral("Kleur"));

    QCOMPARE(shown.formatAt(0).foreground().color(), QColor(Qt::red));
    QCOMPARE(shown.formatAt(3).foreground().color(), QColor(Qt::red));
    // Position 5 is the 'z'; the space at 4 is not checked.
    QVERIFY(shown.formatAt(5).foreground().color() != QColor(Qt::red));
    shown.backInFront();
}

void RichTextEditorTest::colourWithoutSelectionChangesNothing() {
    EditorWindow shown;
    user::typeHere(QStringLiteral("tekst"));
    user::whenDialogOpens([](QWidget* dialog) {
        qobject_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::blue);
        qobject_cast<QColorDialog*>(dialog)->accept();
    });
    shown.choose(QStringLiteral("Kleur"));
    shown.backInFront();
    user::typeHere(QStringLiteral("meer"));

    // "tekst" plus "meer" gives 9 characters at positions 0 to 8, so a blue chosen without a
    // selection has reached neither the old text nor text typed afterwards.
    for (int position = 0; position < 9; ++position) {
        QVERIFY(shown.formatAt(position).foreground().color() != QColor(Qt::blue));
    }
    shown.backInFront();
}

void RichTextEditorTest::cancelledColourChangesNothing() {
    EditorWindow shown;
    user::typeHere(QStringLiteral("rood zwart"));
    selectFirstWord();
    user::whenDialogOpens([](QWidget* dialog) {
        qobject_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::green);
        // Escape rejects the dialog, so the green set just before must not be applied.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    shown.choose(QStringLiteral("Kleur"));

    QVERIFY(shown.formatAt(0).foreground().color() != QColor(Qt::green));
    shown.backInFront();
}

void RichTextEditorTest::fontDialogStartsFromTheSelectionAndAppliesToIt() {
    EditorWindow shown;
    user::typeHere(QStringLiteral("rood zwart"));
    // Bold 17 pt is put on "rood" through the document, not through the menu, so that the dialog
    // has a starting font to read from the selection.
    QTextCursor bold(shown.editor->document());
    bold.setPosition(0);
    bold.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat heavy;
    heavy.setFontWeight(QFont::Bold);
    heavy.setFontPointSize(17);
    bold.mergeCharFormat(heavy);
    selectFirstWord();

    QFont offered;
    user::whenDialogOpens([&](QWidget* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        QVERIFY(fonts);
        // Captured by reference, so the test can check after the dialog closes which font it was
        // opened with.
        offered = fonts->currentFont();
        QFont chosen = offered;
        chosen.setItalic(true);
        chosen.setPointSize(23);
        fonts->setCurrentFont(chosen);
        fonts->accept();
    });
    shown.choose(QStringLiteral("Font"));

    QCOMPARE(offered.pointSize(), 17);
    QVERIFY(shown.formatAt(0).fontItalic());
    // fontPointSize() is a qreal, hence 23.0.
    QCOMPARE(shown.formatAt(3).fontPointSize(), 23.0);
    QVERIFY(!shown.formatAt(5).fontItalic());
    shown.backInFront();
}

void RichTextEditorTest::tabTypesATab() {
    EditorWindow shown;
    user::typeHere(QStringLiteral("a"));
    // Tab must insert a tab character instead of moving the focus to the line edit below.
    user::key(Qt::Key_Tab);
    user::typeHere(QStringLiteral("b"));
    QCOMPARE(shown.editor->toPlainText(), QStringLiteral("a\tb"));
    shown.backInFront();
}

void RichTextEditorTest::selectionStaysVisibleWithoutFocus() {
    EditorWindow shown;
    user::typeHere(QStringLiteral("MMMMMMMMMMMMMMMMMMMM"));
    // The caret is at the end of the 20 letters; Shift+Home selects them all and leaves the caret
    // at the start of the line, left of the selection.
    user::key(Qt::Key_Home, Qt::ShiftModifier);
    shown.other->setFocus();
    QTRY_COMPARE(user::focused(), shown.other);

    // The selected text is drawn on the highlight colour, not on the editor's background.
    const QRect caret = shown.editor->cursorRect();
    const QImage drawn = shown.editor->viewport()->grab().toImage();
    const QColor highlight = shown.editor->palette().color(QPalette::Active, QPalette::Highlight);
    bool highlighted = false;
    // Scans 58 pixels to the right of the caret along its centre line; wide 'M' glyphs leave gaps,
    // and one pixel that exactly equals the Active highlight colour is enough.
    for (int x = caret.right() + 2; x < caret.right() + 60 && !highlighted; ++x) {
        highlighted = drawn.pixelColor(x, caret.center().y()) == highlight;
    }
    QVERIFY(highlighted);
    // The Base colour is still the one given to the constructor, so the highlight found above
    // comes from the selection and not from a changed background.
    QCOMPARE(shown.editor->palette().color(QPalette::Base), QColor(251, 249, 249));
}

KIWO_QTEST(RichTextEditorTest)

#include "richtexteditor_test.moc"
