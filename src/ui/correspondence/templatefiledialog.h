#pragma once

#include <QDialog>
#include <QDir>

class QLabel;
class QLineEdit;
class QListWidget;

// The dialog that picks the file a letter or e-mail text is read from ("Inlezen …") or saved to
// ("Opslaan …"): a folder list, the file type, the text files of the folder and a name box.
// A click on a file puts its full path in the box. Opening: OK takes only a readable file;
// saving: OK adds ".rtf" to a name without a dot. A name without a folder lies in the folder
// shown.
class TemplateFileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Open, Save };

    TemplateFileDialog(Purpose purpose, const QString& caption, const QString& fileType,
                       QWidget* parent = nullptr);

    // Shows the folder and puts the name in the box.
    void start(const QString& directory, const QString& name);
    // The full path the name box names.
    QString chosenPath() const;

private:
    void showDirectory(const QString& path);
    void enterDirectory(const QString& name);
    void confirm();

    Purpose purpose_;
    QDir directory_;
    QLabel* directoryLabel_;
    QListWidget* directories_;
    QListWidget* files_;
    QLineEdit* name_;
};
