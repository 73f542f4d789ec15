#pragma once

#include "ui/shell/functionscreen.h"

class FolderList;
class QBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class TDataModule1;
struct AppState;

// What the backup and the restore screen share: the main window's title at the top, the folder
// and "*.dbf" file lists, the progress bar, "Start", and the folder proposed when the screen
// opens (the one stored by the last backup or restore, else the one shown at the last close in
// this run, else the base folder of the administrations).
class TableCopyScreen : public FunctionScreen {
    Q_OBJECT
public:
    static constexpr int kProgressMaximum = 1300;

    FolderList* folderList() const { return folders_; }
    QListWidget* fileList() const { return files_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* startButton() const { return start_; }

protected:
    TableCopyScreen(const QString& caption, TDataModule1& data, AppState& state,
                    QWidget* parent = nullptr);

    void prepareForShow() override;
    void cleanUpOnClose() override;

    // Runs when the folder list opens another folder.
    virtual void folderChosen() = 0;

    // Adds "Voortgangsindicator" with the progress bar, then "Start", "Help" and "Sluit venster"
    // under the screen's other controls; `beforeButtons` (when given) stands between them.
    void addProgressAndButtons(QBoxLayout* layout, QWidget* beforeButtons = nullptr);
    // Lists the "*.dbf" files of the folder list's folder.
    void listFiles();
    // Keeps the folder in the configuration record as the next proposal; a folder longer than
    // the record holds is not kept, since a cut path names another folder.
    void storeLastFolder(const QString& folder);
    // Moves the bar on by one step of `steps`, full once all are done.
    void advance(int done, int steps);

    TDataModule1& data_;
    AppState& state_;
    QLabel* title_;
    FolderList* folders_;
    QListWidget* files_;
    QProgressBar* progress_;
    QPushButton* start_;

private:
    QString remembered_;
};
