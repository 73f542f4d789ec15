#pragma once

#include <QColor>
#include <QTextEdit>

class QMenu;
class QMenuBar;

// The rich-text editor of the letters, the e-mails and the manual, and its "Opmaak" menu.
//
// Use:
//     auto* editor = new RichTextEditor(Qt::white, this);        // or QColor(251, 249, 249)
//     RichTextEditor::addFormatMenu(*menuBar, *editor);           // "Opmaak" with "Font", "Kleur"
//
// The editor has a vertical scroll bar at all times, Tab types a tab character (it does not move
// the focus), and the selection stays highlighted while another control has the focus, so the
// user still sees what "Font" and "Kleur" will change. Load and save the text with `rtf::read`
// and `rtf::write` on `document()`.
class RichTextEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEditor(const QColor& background, QWidget* parent = nullptr);

    // Adds the menu "Opmaak" with "Font" and "Kleur" for `editor` to the menu bar.
    static QMenu* addFormatMenu(QMenuBar& menuBar, RichTextEditor& editor);

    // "Font": a font dialog preset with the format of the selected text; on OK the font goes to
    // the selection when there is one. The focus returns to the editor either way.
    void chooseFont();
    // "Kleur": a colour dialog preset with the selection's colour; on OK the colour goes to the
    // selection when there is one. The focus returns to the editor either way.
    void chooseColour();

private:
    // The character format of the first selected character (the caret's when nothing is
    // selected).
    QTextCharFormat selectionFormat() const;
    // Merges the format into the selection; nothing happens without a selection.
    void applyToSelection(const QTextCharFormat& format);
};
