#pragma once

#include "ui/preview/reportpreview.h"
#include "ui/shell/functionscreen.h"
#include "ui/widgets/rownavigator.h"
#include "ui/widgets/waitingpanel.h"

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class DbfTable;
class DbfTableModel;
class MemberFields;
class TableCursorLink;
class TableGrid;
class TDataModule1;
class TDBFilterPanel;
struct AppState;

// "Invoer leden": the member register. The user browses, filters, adds, edits and deletes
// members, re-indexes the register and prints the four member lists. What is typed edits the
// current member; the member is stored, as one durable write, when the user moves to another
// one, refreshes, prints, re-indexes or closes the screen.
class TForm3 : public FunctionScreen {
    Q_OBJECT
public:
    TForm3(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
    ~TForm3() override;

    TDBFilterPanel* filterPanel() const { return filter_; }
    TableGrid* grid() const { return grid_; }
    MemberFields* fields() const { return fields_; }
    QLabel* recordCount() const { return recordCount_; }
    RowNavigator* navigator() const { return navigator_; }
    QFrame* waitingPanel() const { return waiting_; }
    // The preview of a list: "Alles", "Lijst 1", "Lijst 2" or "Lijst 3".
    const ReportPreviewer* listPreview(const QString& caption) const;

protected:
    void prepareForShow() override;
    void cleanUpOnClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct List;

    DbfTable& members() const;
    QWidget* buildSidePanel();
    QWidget* buildEditButtons(QWidget* parent);
    QWidget* buildWaitingPanel();
    void addList(const QString& caption, const QString& pdfName, ReportPreviewer::Producer pages);

    // Stores the member being edited or added; false when that failed (the error is shown).
    bool storeMember();
    void showCount();
    // The grid shows the table's rows anew; the fields show the current member.
    void showRows();
    void memberChanged();
    void move(RowNavigator::Move move);
    void addMember();
    void deleteMember();
    void deleteFromGrid();
    void refreshMembers();
    void cancelEdit();
    void reindex();
    void printList(List& list);

    TDataModule1& data_;
    AppState& state_;
    TDBFilterPanel* filter_ = nullptr;
    MemberFields* fields_ = nullptr;
    TableGrid* grid_ = nullptr;
    DbfTableModel* model_ = nullptr;
    TableCursorLink* link_ = nullptr;
    QLabel* recordCount_ = nullptr;
    RowNavigator* navigator_ = nullptr;
    WaitingPanel* waiting_ = nullptr;
    std::vector<std::unique_ptr<List>> lists_;
};
