/*
 * Sets up the letter editor: the shared template editor with the letter texts, plus a previewer
 * whose page builder merges the edited document with the member table.
 */
#include "ui/correspondence/standaardbrief.h"

#include "core/correspondence/letterprint.h"
#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "ui/widgets/richtexteditor.h"

namespace {

// In the order of Texts: window caption, read dialog, save dialog, file type, output item; the
// menu items and logos keep their defaults.
TemplateEditor::Texts letterTexts() {
    return {QStringLiteral("Bewerken standaard brief"), QStringLiteral("Inlezen brief"),
            QStringLiteral("Opslaan brief"), QStringLiteral("Standaard brieven (*.rtf)"),
            QStringLiteral("Afdrukken")};
}

} // namespace

TForm19::TForm19(TDataModule1& data, AppState& state, QWidget* parent)
    : TemplateEditor(letterTexts(), state, parent)
    , data_(data)
    , state_(state)
    , preview_(QStringLiteral("Standaard brief"), QStringLiteral("brieven.pdf"), [this] {
        const TQuickrepbrief letters(report::reportSettings(state_, QDate::currentDate()));
        return letters.pages(*editor().document(), data_.ledentabel);
    }) {
    connect(this, &TemplateEditor::outputRequested, this, [this] { preview_.open(this); });
}
