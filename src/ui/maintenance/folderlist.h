#pragma once

#include <QListWidget>
#include <QString>

// A directory list: the subfolders of the current folder, with ".." to go up; a double click or
// Enter on one opens it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    static const QString kParent;

    explicit FolderList(QWidget* parent = nullptr);

    const QString& folder() const { return folder_; }
    // Opens the folder; an empty or missing folder leaves the list where it is.
    void setFolder(const QString& folder);
    // Reads the current folder's subfolders again.
    void refresh();
    // Turns the list red as a refused choice, or back to its normal colour.
    void setRefused(bool refused);

signals:
    void folderChanged(const QString& folder);

private:
    void openItem(QListWidgetItem* item);

    QString folder_;
};
