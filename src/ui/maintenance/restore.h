#pragma once

#include "ui/maintenance/tablecopyscreen.h"

// "Restore (terugzetten) bestanden": puts tables of a backup folder back. Every chosen file is
// checked before anything changes, the tables it replaces are kept in a dated folder of the data
// directory, and they are replaced as one step.
class TForm18 : public TableCopyScreen {
    Q_OBJECT
public:
    TForm18(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    QLabel* fileCountLabel() const { return fileCount_; }
    QLabel* selectedCountLabel() const { return selectedCount_; }
    QLabel* resultLabel() const { return result_; }

protected:
    void prepareForShow() override;
    void folderChosen() override;

private:
    QWidget* buildLegend();
    QWidget* buildInstructions();
    void showCounts();
    void startRestore();

    QLabel* fileCount_;
    QLabel* selectedCount_;
    QLabel* result_;
};
