#pragma once

#include "core/report/letterhead.h"

#include <array>
#include <vector>

class DbfTable;
class TDataModule1;
struct AppState;

// The contributions overview: per member a block with name, fee, and three framed rows of
// twelve squares, filled black for every month paid of the previous, current and next year.
namespace contributionprint {

extern const QString kTitleWords; // "Overzicht contributies van "

// What the overview prints of one member. `paid` holds the previous year's January to
// December, then the current year's, then the next year's.
struct MemberMonths {
    QString naam;
    QString voornaam;
    QString contributie;
    std::array<bool, 36> paid{};
};

// The 36 month flag fields, in the order of MemberMonths::paid.
const std::vector<QString>& monthFields();

// Every member the table lets through, in its order. The cursor does not move.
std::vector<MemberMonths> memberMonths(const DbfTable& members);

std::vector<report::Page> layOut(const std::vector<MemberMonths>& members,
                                 const report::ReportSettings& settings);

} // namespace contributionprint

class TQuickReport03 {
public:
    TQuickReport03(TDataModule1& data, const AppState& state);

    // Reads the members as the table shows them now and lays out the overview.
    std::vector<report::Page> pages() const;

private:
    TDataModule1& data_;
    const AppState& state_;
};
