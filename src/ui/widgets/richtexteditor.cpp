/*
 * A QTextEdit with a fixed look and two format commands, font and colour. Each command reads the
 * selection's current format to preset a dialog, then merges the choice into the selection.
 */
#include "ui/widgets/richtexteditor.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QTextCursor>

RichTextEditor::RichTextEditor(const QColor& background, QWidget* parent)
    : QTextEdit(parent) {
    setAcceptRichText(true);
    // Tab types a tab character instead of moving the focus.
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    // The inactive highlight equals the active one: the selection stays visible without focus.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

QMenu* RichTextEditor::addFormatMenu(QMenuBar& menuBar, RichTextEditor& editor) {
    QMenu* menu = menuBar.addMenu(QStringLiteral("Opmaak"));
    menu->setObjectName(QStringLiteral("Opmaak"));
    // The actions call the editor's own commands; the menu belongs to the menu bar.
    menu->addAction(QStringLiteral("Font"), &editor, &RichTextEditor::chooseFont);
    menu->addAction(QStringLiteral("Kleur"), &editor, &RichTextEditor::chooseColour);
    return menu;
}

QTextCharFormat RichTextEditor::selectionFormat() const {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

void RichTextEditor::applyToSelection(const QTextCharFormat& format) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
}

void RichTextEditor::chooseFont() {
    // What the format leaves open comes from the document's own font, as the text shows it.
    QFontDialog dialog(selectionFormat().font().resolve(document()->defaultFont()), this);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (dialog.exec() == QDialog::Accepted) {
        QTextCharFormat format;
        format.setFont(dialog.selectedFont());
        applyToSelection(format);
    }
    // The focus returns to the editor on Cancel as well.
    setFocus();
}

void RichTextEditor::chooseColour() {
    const QBrush current = selectionFormat().foreground();
    // Text with no foreground brush of its own presets the dialog to black.
    QColorDialog dialog(current.style() == Qt::NoBrush ? QColor(Qt::black) : current.color(), this);
    dialog.setWindowTitle(QStringLiteral("Kleur"));
    if (dialog.exec() == QDialog::Accepted) {
        QTextCharFormat format;
        format.setForeground(dialog.selectedColor());
        applyToSelection(format);
    }
    setFocus();
}
