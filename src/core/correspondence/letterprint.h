#pragma once

#include "core/report/letterhead.h"

#include <vector>

class DbfTable;
class QTextDocument;

// The merged letter print: one letter per member the member table lets through, in its order,
// each starting on a new page under the two logo frames. Every letter is merged into its own copy
// of the template, so the template is never changed.
class TQuickrepbrief {
public:
    static constexpr double kHeaderHeight = 50.8;  // mm
    static constexpr double kRightLogoLeft = 97.0; // mm from the left margin

    explicit TQuickrepbrief(report::ReportSettings settings);

    // The letters to the members. Without members the one page holds the letterhead alone.
    std::vector<report::Page> pages(const QTextDocument& letter, const DbfTable& members) const;

    // The pieces of one merged letter, each as much as fits on a page, as rich text.
    static QStringList pagesOfLetter(const QTextDocument& merged);

private:
    report::ReportSettings settings_;
};
