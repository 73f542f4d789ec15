#pragma once

#include "core/data/databases.h"
#include "core/settings/appstate.h"
#include "support/reportsupport.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace reporttest {

// A one-page statement over a fresh administration of "Schaakclub De Toren", print year 2031.
// `Fill` is the statement's fill operation, which the two statements spell differently.
template <typename Report, void (Report::*Fill)()> class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGuiApplication();
        data_.setDataDirectory(admin_.path());
        data_.openTables();
        state_.associationName = QStringLiteral("Schaakclub De Toren");
        state_.printYear = QStringLiteral("2031");
    }

    // Sets the balances, fills the statement and returns its only page.
    report::Page fill(const std::vector<Balance>& balances) {
        setBalances(data_, balances);
        (report_.*Fill)();
        const std::vector<report::Page> pages = report_.pages();
        EXPECT_EQ(pages.size(), 1u);
        return pages.front();
    }

    FreshAdministration admin_;
    TDataModule1 data_;
    AppState state_;
    Report report_{data_, state_};
};

} // namespace reporttest
