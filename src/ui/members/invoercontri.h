#pragma once

#include "core/members/monthflags.h"
#include "ui/preview/reportpreview.h"
#include "ui/shell/functionscreen.h"
#include "ui/widgets/rownavigator.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class DbfTableModel;
class TableCursorLink;
class TableGrid;
class TDataModule1;
class TDBFilterPanel;
class TQuickReport03;
struct AppState;

// "Invoer contributies": ticks, per member, the months paid of the previous, the current and the
// next year. The ticks on screen always belong to the member whose name is shown, and reach the
// table only through "Vastleggen wijziging". Ticking books nothing.
class TForm6 : public FunctionScreen {
    Q_OBJECT
public:
    TForm6(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
    ~TForm6() override;

    TDBFilterPanel* filterPanel() const { return filter_; }
    TableGrid* grid() const { return grid_; }
    QLabel* recordCount() const { return recordCount_; }
    QLineEdit* memberName() const { return name_; }
    // The check list of a year: 0 the previous, 1 the current, 2 the next.
    QListWidget* monthList(int year) const { return lists_[size_t(year)]; }
    RowNavigator* navigator() const { return navigator_; }
    QPushButton* storeButton() const { return store_; }
    const ReportPreviewer& preview() const { return preview_; }

protected:
    void prepareForShow() override;
    void cleanUpOnClose() override;
    void updateControls() override;

private:
    QWidget* buildMemberPanel();
    QWidget* buildYearLists();
    QWidget* buildButtons();
    void move(RowNavigator::Move move);
    // Shows the name and the marks of the member the table stands on.
    void loadMember();
    void showRows();
    void storeMarks();
    MonthFlags ticks() const;

    TDataModule1& data_;
    AppState& state_;
    std::unique_ptr<TQuickReport03> report_;
    TDBFilterPanel* filter_ = nullptr;
    TableGrid* grid_ = nullptr;
    DbfTableModel* model_ = nullptr;
    TableCursorLink* link_ = nullptr;
    QLabel* recordCount_ = nullptr;
    QLineEdit* name_ = nullptr;
    std::array<QListWidget*, MonthFlags::kYears> lists_{};
    RowNavigator* navigator_ = nullptr;
    QPushButton* store_ = nullptr;
    ReportPreviewer preview_;
};
