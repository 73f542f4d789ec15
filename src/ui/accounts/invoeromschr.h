#pragma once

#include "core/settings/numberformat.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/functionscreen.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>

class QCheckBox;
class QPushButton;
class CodePageLineEdit;
class DbfTable;
class TableGrid;
class TDataModule1;
class TQuickReport02;
struct AppState;

// The background of an account's row in the grid, from its number; invalid for the grid's own
// colour (account 901).
QColor accountRowColour(int number);

// The accounts table as a grid model: number, name, balance and the always-show flag, read from
// the live table, rows in number order, coloured by account number.
class AccountsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Nummer, Naam, Saldo, Altijdtonen, ColumnCount };

    explicit AccountsModel(DbfTable& accounts, QObject* parent = nullptr);

    // Rereads the rows, showing amounts with the separators given.
    void reload(const NumberFormat& format);
    // Shows the stored values of one row again after it changed.
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant cell(int row, int column, int role) const;

    DbfTable& accounts_;
    NumberFormat format_;
    int rows_ = 0;
};

// "Wijzigen rekeningomschrijvingen": the user names the accounts and decides which ones the
// statements always show. Accounts cannot be added or deleted here. A changed name or flag is
// stored when the user moves to another account, refreshes, prints or closes the screen.
class TForm4 : public FunctionScreen {
    Q_OBJECT
public:
    TForm4(TDataModule1& data, AppState& state, TQuickReport02& accountList,
           QWidget* parent = nullptr);

    TableGrid* grid() const { return grid_; }
    const ReportPreviewer& accountListPreview() const { return accountListPreview_; }

protected:
    void prepareForShow() override;
    void cleanUpOnClose() override;

private:
    enum class Move { First, Prior, Next, Last };

    QWidget* buildNavigator();
    QWidget* buildSidePanel();
    void currentRowChanged(const QModelIndex& current);
    void move(Move move);
    void refreshTable();
    void loadFields(int row);
    // Writes the name and flag of the account in the fields when they differ from the table.
    void storePending();

    TDataModule1& data_;
    AppState& state_;
    AccountsModel* model_ = nullptr;
    TableGrid* grid_ = nullptr;
    CodePageLineEdit* name_ = nullptr;
    QCheckBox* alwaysShow_ = nullptr;
    int fieldsAccount_ = 0; // the account the fields show; 0 for none
    ReportPreviewer accountListPreview_;
};
