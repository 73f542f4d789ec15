/*
 * Shows the subfolders of one folder, held as an absolute, cleaned path, and lets the user walk
 * the tree. setFolder checks the path, stores it, rebuilds the items with refresh and emits
 * folderChanged. Activating an item joins its text onto the current folder and passes the result
 * back into setFolder, so every step of browsing goes through that one check.
 */
#include "ui/maintenance/folderlist.h"

#include <QDir>
#include <QFileInfo>

const QString FolderList::kParent = QStringLiteral("..");

namespace {

const QColor kNormalColour(238, 238, 247);
const QColor kRefusedColour(Qt::red);

} // namespace

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent) {
    setToolTip(QStringLiteral("Kies de gewenste map door te dubbelklikken"));
    setRefused(false);
    connect(this, &QListWidget::itemActivated, this, &FolderList::openItem);
}

void FolderList::setFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return;
    }
    // cleanPath folds a ".." item from openItem into its parent, so "/a/b" joined with ".." is
    // stored as "/a" and not as "/a/b/..".
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    refresh();
    emit folderChanged(folder_);
}

void FolderList::refresh() {
    clear();
    const QDir dir(folder_);
    // A root folder has no parent, so it gets no ".." item.
    if (!dir.isRoot()) {
        addItem(kParent);
    }
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void FolderList::setRefused(bool refused) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, refused ? kRefusedColour : kNormalColour);
    setPalette(colours);
}

void FolderList::openItem(QListWidgetItem* item) {
    setFolder(QDir(folder_).filePath(item->text()));
}
