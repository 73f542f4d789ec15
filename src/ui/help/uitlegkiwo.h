#pragma once

#include <QMainWindow>
#include <QString>

class RichTextEditor;
struct AppState;

// "Uitleg KIWO+": the manual in an editor, opened by every "Help" button at the chapter of its
// screen. The user may jump to any chapter ("Zoeken"), edit and format the text ("Opmaak"), save
// it as the user's own copy and print it ("Files"). Created once; it stands beside the screen that
// opened it.
class TForm37 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm37(const AppState& state, QWidget* parent = nullptr);

    // What "Help" does: shows the viewer at the chapter `topic` (without searching when empty).
    // The manual is read again, unless the user has changed it, when reading it again is first
    // asked.
    void openHelp(const QString& topic);

    // The chapter the viewer shows: set by "Help" and "Zoeken", emptied when the viewer closes.
    const QString& helpTopic() const { return helpTopic_; }
    // The file the text was read from or last saved to.
    const QString& manualPath() const { return manualPath_; }
    RichTextEditor& editor() { return *editor_; }

    // "Opslaan": saves the text, when it was changed, as the user's copy and says where.
    void save();
    // "Afdrukken": the print dialog, then the whole text, the print job named after the file.
    void print();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFilesMenu();
    void buildSearchMenu();
    // Reads the manual into the editor; when it cannot be read, the editor says why.
    void readManual();
    // Shows the topic's heading at the top of the view; the view stays at the end of the text
    // when the topic is not in it.
    void Vindtekst();

    const AppState& state_;
    RichTextEditor* editor_;
    QString helpTopic_;
    QString manualPath_;
};
