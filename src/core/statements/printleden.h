#pragma once

#include "core/report/letterhead.h"

#include <QPageLayout>
#include <QStringList>
#include <vector>

class DbfTable;
class TDataModule1;
struct AppState;

// The member lists: "Lijst 1", "Lijst 2" and "Lijst 3" print one line per member in columns,
// "Alles" prints a block with every field per member. Each runs over the member table as its
// filter leaves it, in the table's order.
namespace memberlists {

// "Ledenlijst van ", followed by the association name, in the page header and the footer.
extern const QString kTitleWords;

// A column of a member list: its heading, the member field it shows, and where it stands in mm
// from the left margin.
struct Column {
    QString heading;
    QString fieldName;
    double left = 0.0;
    double width = 0.0;
};

// A list of one line per member: its orientation and its columns, left to right.
struct ColumnLayout {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<Column> columns;
};

// The three configurations.
const ColumnLayout& lijst1();
const ColumnLayout& lijst2();
const ColumnLayout& lijst3();

// The fields of every member the table lets through, in its order, each row in the order of
// `fieldNames`. The cursor does not move.
std::vector<QStringList> memberValues(const DbfTable& members, const QStringList& fieldNames);

std::vector<report::Page> layOutColumnList(const ColumnLayout& layout,
                                           const std::vector<QStringList>& rows,
                                           const report::ReportSettings& settings);

// The fields a block of "Alles" prints, in the order layOutAll expects them in a row.
const QStringList& allFields();
std::vector<report::Page> layOutAll(const std::vector<QStringList>& rows,
                                    const report::ReportSettings& settings);

} // namespace memberlists

// A member list of one line per member, configured by its columns and orientation.
class MemberColumnList {
public:
    MemberColumnList(TDataModule1& data, const AppState& state,
                     const memberlists::ColumnLayout& layout);

    // Reads the members as the table shows them now and lays out the list.
    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
    const memberlists::ColumnLayout& layout_;
};

// "Lijst 1": portrait; name, street, postcode, town, e-mail address, date of birth.
class TQuickReport01 : public MemberColumnList {
public:
    TQuickReport01(TDataModule1& data, const AppState& state);
};

// "Lijst 2": landscape; as list 1 without the date of birth, with kind of member and remark 1.
class TQuickReport10 : public MemberColumnList {
public:
    TQuickReport10(TDataModule1& data, const AppState& state);
};

// "Lijst 3": landscape; name, first name, address, e-mail address and both telephone numbers.
class TQuickReport13 : public MemberColumnList {
public:
    TQuickReport13(TDataModule1& data, const AppState& state);
};

// "Alles": portrait, a block with every field of each member, no column header, no footer.
class TQuickReport08 {
public:
    TQuickReport08(TDataModule1& data, const AppState& state);

    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
};
