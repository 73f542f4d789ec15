/*
 * Declares the screen over the log of sent e-mails. It borrows the data module and the application
 * state by reference, so both must outlive it. Its widgets are created in the constructor as its
 * children, and the accessors return them without handing over ownership.
 */
#pragma once

#include "ui/shell/functionscreen.h"

class DbfTable;
class DbfTableModel;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TDBFilterPanel;
class TDataModule1;
class TableGrid;
class WaitingPanel;
struct AppState;

// "Overzicht verzonden mailtjes": the log of sent e-mails, filtered, counted and pruned, with
// the text of the selected message below the grid.
class TForm29 : public FunctionScreen {
    Q_OBJECT

public:
    TForm29(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    TDBFilterPanel* filterPanel() const { return filter_; }
    TableGrid* grid() const { return grid_; }
    QLabel* count() const { return count_; }
    QPlainTextEdit* mailText() const { return text_; }
    QToolButton* deleteButton() const { return delete_; }
    QCheckBox* askFirst() const { return askFirst_; }

protected:
    void prepareForShow() override;

private:
    DbfTable& log() const;
    QWidget* buildButtons();
    void showRows();
    void showMail();
    void deleteMail();
    void reindex();

    // The data module supplies mailtjestabel; the state holds the flag that deleting and
    // re-indexing set.
    TDataModule1& data_;
    AppState& state_;
    TDBFilterPanel* filter_;
    TableGrid* grid_;
    DbfTableModel* model_;
    QLabel* count_;
    QPlainTextEdit* text_;
    QToolButton* delete_;
    QCheckBox* askFirst_;
    WaitingPanel* waiting_;
};
