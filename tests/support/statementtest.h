#pragma once

#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "support/administration.h"
#include "support/reportsupport.h"

#include <gtest/gtest.h>

namespace reporttest {

// A fresh administration of "Schaakclub De Toren" with its tables open, and the GUI application
// that measuring text needs.
class ReportTest : public ::testing::Test {
protected:
    ReportTest() {
        ensureGuiApplication();
        state_.associationName = QStringLiteral("Schaakclub De Toren");
    }

    FreshAdministration admin_;
    OpenedTables data_{admin_.path()};
    AppState state_;
};

// A one-page statement over that administration, print year 2031. `Fill` is the statement's
// fill operation, which the two statements spell differently.
template <typename Report, void (Report::*Fill)()> class StatementTest : public ReportTest {
protected:
    void SetUp() override { state_.printYear = QStringLiteral("2031"); }

    // Sets the balances, fills the statement and returns its only page.
    report::Page fill(const std::vector<Balance>& balances) {
        setBalances(data_, balances);
        (report_.*Fill)();
        const std::vector<report::Page> pages = report_.pages();
        EXPECT_EQ(pages.size(), 1u);
        return pages.front();
    }

    Report report_{data_, state_};
};

} // namespace reporttest
