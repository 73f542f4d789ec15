#pragma once

#include "ui/shell/functionscreen.h"

class QLabel;
class QMenuBar;
class QVBoxLayout;
class RichTextEditor;
struct AppState;

// The editor of a text with merge codes, shared by the letter and the e-mail editor: the rich
// text, the legend of the codes, the two logos (when wanted), and the menus "Files" (saving,
// reading, "Sluiten"), "Opmaak" and "Uitvoer". Each editor keeps the file it last read or saved;
// saving over another existing file, and reading over unsaved edits, ask first. Files are written
// whole and durably, and a file that is no (complete) RTF is refused with nothing changed.
class TemplateEditor : public FunctionScreen {
    Q_OBJECT
public:
    struct Texts {
        QString caption;                              // the window
        QString openCaption;                          // the dialog of "inlezen"
        QString saveCaption;                          // the dialog of "Opslaan"
        QString fileType;                             // the file type the dialogs show
        QString output;                               // the item of "Uitvoer"
        QString saveItem = QStringLiteral("Opslaan"); // the items of "Files"
        QString openItem = QStringLiteral("inlezen");
        bool logos = true; // shows the association's logos above the text
    };

    TemplateEditor(const Texts& texts, AppState& state, QWidget* parent = nullptr);

    RichTextEditor& editor() { return *editor_; }
    // The file this editor last read or saved; empty before.
    const QString& currentFile() const { return currentFile_; }

    // "Opslaan": only a text the user changed is offered for saving.
    void save();
    // "inlezen".
    void load();

signals:
    // The item of "Uitvoer" was chosen.
    void outputRequested();

protected:
    void prepareForShow() override;
    // Room under the menu bar, above the editor, for what one editor adds.
    QVBoxLayout& topArea() { return *topArea_; }

private:
    QMenuBar* buildMenus();
    QWidget* buildLegend();
    void showLogos();
    bool writeTo(const QString& path);

    Texts texts_;
    AppState& state_;
    RichTextEditor* editor_;
    QVBoxLayout* topArea_;
    QLabel* leftLogo_;
    QLabel* rightLogo_;
    QString currentFile_;
};
