#pragma once

#include "ui/maintenance/tablecopyscreen.h"

#include <vector>

class QCheckBox;
class QLineEdit;

// "Backup (veiligstellen) bestanden": copies the ticked tables to a folder of choice. Only a
// backup whose every table was copied and read back intact clears the flag that makes "Stop
// programma" offer a backup.
class TForm17 : public TableCopyScreen {
    Q_OBJECT
public:
    TForm17(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    QCheckBox* tableBox(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
    QLabel* tableBytesLabel(int index) const { return sizes_[static_cast<std::size_t>(index)]; }
    QLabel* totalLabel() const { return total_; }
    QLabel* destinationLabel() const { return destination_; }
    QLabel* freeSpaceLabel() const { return freeSpace_; }
    QLineEdit* newFolderName() const { return newFolderName_; }
    QPushButton* newFolderButton() const { return newFolder_; }

protected:
    void prepareForShow() override;
    void folderChosen() override;

private:
    QWidget* buildTables();
    QWidget* buildNewFolder();
    void showSizes();
    void showTotal();
    void showFreeSpace();
    void makeNewFolder();
    void startBackup();

    std::vector<QCheckBox*> boxes_;
    std::vector<QLabel*> sizes_;
    QLabel* total_;
    QLabel* destination_;
    QLabel* freeSpace_;
    QLineEdit* newFolderName_;
    QPushButton* newFolder_;
};
