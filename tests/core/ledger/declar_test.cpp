/*
 * Tests the fixed chart of accounts and the declar ledger operations on a fresh administration. A
 * booking subtracts the amount from the from-account's saldo, adds it to the to-account's, and
 * appends a journal row numbered one past the highest number. Open payables and receivables are
 * appended and settled, and group totals are recomputed from their members. The ledger check
 * tolerates differences below a cent. Descriptions and amounts a table cannot hold are refused
 * before any change. AtomicWrite restores the tables when it is not committed. The Ledger fixture
 * opens every table of a new administration for each test.
 */
#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/ledger/ledgerqueries.h"
#include "core/settings/numberformat.h"
#include "support/administration.h"
#include "support/tempdir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Ledger : public ::testing::Test {
protected:
    // Reads 0 for an account missing from the table.
    double balance(int account) { return declar::balanceOf(data, account); }

    // findKey puts the cursor on the account's row, which edit and post then change.
    void setBalance(int account, double value) {
        ASSERT_TRUE(data.rekeningtabel.findKey(account));
        data.rekeningtabel.edit();
        data.rekeningtabel.setFloat("saldo", value);
        data.rekeningtabel.post();
    }

    void book(int from, int to, double amount, const QString& description = "test") {
        // Every booking made through this helper carries the date 01-03-2026.
        declar::book(data, from, to, description, QDate(2026, 3, 1), amount);
    }

    FreshAdministration admin;
    // Declared after admin, so the administration exists before its tables are opened.
    OpenedTables data{admin.path()};
};

TEST(Chart, HoldsTheFixedAccountsInGroups) {
    EXPECT_EQ(chart::accounts().size(), 116u);
    EXPECT_EQ(chart::detailAccounts().size(), 98u);
    EXPECT_EQ(chart::groups().size(), 18u);
    // Group 460 holds exactly 461, 462 and 463.
    EXPECT_EQ(chart::group(460).members, std::vector<int>({461, 462, 463}));
    EXPECT_EQ(chart::group(130).members.size(), 9u);
    EXPECT_EQ(chart::detailAccounts().front(), 70);
    EXPECT_EQ(chart::detailAccounts().back(), 901);
    EXPECT_TRUE(chart::isDetailAccount(211));
    EXPECT_FALSE(chart::isDetailAccount(470));
    EXPECT_FALSE(chart::isDetailAccount(700));
    EXPECT_TRUE(chart::isTotalAccount(490));
}

TEST_F(Ledger, FreshAdministrationHoldsTheChartWithNamesAndFlags) {
    DbfTable& accounts = data.rekeningtabel;
    EXPECT_EQ(accounts.recordCount(), 116);
    size_t i = 0;
    // i walks chart::accounts in step with the table, so the table's row order must match the
    // chart's order.
    for (accounts.first(); !accounts.eof(); accounts.next(), ++i) {
        EXPECT_EQ(accounts.asInteger("Nummer"), chart::accounts()[i].number);
        EXPECT_FALSE(accounts.asString("Naam").isEmpty());
        EXPECT_EQ(accounts.asFloat("saldo"), 0.0);
    }
    struct Expected {
        int account;
        const char* name;
        bool alwaysShow;
    };
    for (const Expected& e :
         {Expected{70, "Eigen vermogen", true}, Expected{101, "Bank 1", true},
          Expected{102, "Bank 2", false}, Expected{111, "kas 1", true},
          Expected{115, "Kas 5", false}, Expected{139, "Inventaris 9", false},
          Expected{201, "Nog te betalen", true}, Expected{211, "Nog te ontvangen", true},
          Expected{901, "stortingverschillen", false}}) {
        ASSERT_TRUE(accounts.findKey(e.account));
        EXPECT_EQ(accounts.asString("Naam"), e.name);
        EXPECT_EQ(accounts.asBoolean("Altijdtonen"), e.alwaysShow) << e.account;
    }
    // Account 470 is in no row, and balance reads 0 for it.
    EXPECT_FALSE(accounts.findKey(470));
    EXPECT_EQ(balance(470), 0.0);
}

TEST_F(Ledger, BookingMovesTheAmountAndNumbersTheJournal) {
    book(701, 101, 25.00, "Contributie");
    // 25.00 goes out of 701 and into 101.
    EXPECT_DOUBLE_EQ(balance(701), -25.00);
    EXPECT_DOUBLE_EQ(balance(101), 25.00);
    DbfTable& journal = data.journaaltabel;
    EXPECT_EQ(journal.asInteger("JrNr"), 1);
    EXPECT_EQ(journal.asInteger("Vanrekening"), 701);
    EXPECT_EQ(journal.asInteger("Naarrekening"), 101);
    EXPECT_DOUBLE_EQ(journal.asFloat("Bedrag"), 25.00);
    EXPECT_EQ(journal.asDate("Datum"), QDate(2026, 3, 1));
    // After a booking, the account cursor is left on the to-account's row.
    EXPECT_EQ(data.rekeningtabel.asInteger("Nummer"), 101); // left on the to-account
    for (int i = 2; i <= 10; ++i) {
        book(701, 101, 1.0);
    }
    // Nine more bookings bring the numbering to 10, one row each.
    EXPECT_EQ(journal.asInteger("JrNr"), 10);
    EXPECT_EQ(journal.recordCount(), 10);
}

TEST_F(Ledger, NegativeAmountsMoveTheOtherWay) {
    // A negative amount reverses the direction: 70 gains 40 and 201 loses 40, and the ledger still
    // balances.
    book(70, 201, -40.00);
    EXPECT_DOUBLE_EQ(balance(70), 40.00);
    EXPECT_DOUBLE_EQ(balance(201), -40.00);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
}

TEST_F(Ledger, JournalNumberCountsAllRowsEvenWhileTheJournalIsFiltered) {
    book(701, 101, 5.0);
    book(702, 101, 5.0);
    // The filter hides every journal row but number 1 while the third booking is made.
    data.journaaltabel.setFilter([](const RecordView& row) { return row.asInteger("JrNr") == 1; });
    data.journaaltabel.setFiltered(true);
    book(703, 101, 5.0);
    data.journaaltabel.setFiltered(false);
    data.journaaltabel.last();
    // The number still follows the two hidden rows, giving 3.
    EXPECT_EQ(data.journaaltabel.asInteger("JrNr"), 3);
}

struct NumberingCase {
    const char* name;
    int deletedRow; // of five bookings
    bool packed;
    int next;
};

void PrintTo(const NumberingCase& c, std::ostream* out) {
    *out << c.name;
}

class JournalNumbering : public Ledger, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(JournalNumbering, NextBookingFollowsTheHighestNumber) {
    const NumberingCase c = GetParam();
    for (int i = 0; i < 5; ++i) {
        book(701, 101, 1.0);
    }
    DbfTable& journal = data.journaaltabel;
    // deleteRecord marks the row as deleted. Packing needs the table reopened exclusive, and it
    // removes the deleted rows from the file.
    journal.moveTo(c.deletedRow);
    journal.deleteRecord();
    if (c.packed) {
        journal.close();
        journal.setExclusive(true);
        journal.open();
        journal.pack();
    }
    // book returns the journal number it gave out.
    EXPECT_EQ(declar::book(data, 701, 101, "na het wissen", QDate(2026, 3, 2), 1.0), c.next);
    journal.last();
    EXPECT_EQ(journal.asInteger("JrNr"), c.next);
    QList<int> numbers;
    for (journal.first(); !journal.eof(); journal.next()) {
        numbers << journal.asInteger("JrNr");
    }
    // The new number must occur once among the rows the cursor visits.
    EXPECT_EQ(numbers.count(c.next), 1) << "a number given out twice";
}

INSTANTIATE_TEST_SUITE_P(DeletedRows, JournalNumbering,
                         ::testing::Values(NumberingCase{"a row in the middle", 2, false, 6},
                                           NumberingCase{"the last row", 5, false, 6},
                                           NumberingCase{"a row in the middle, packed", 2, true, 6},
                                           NumberingCase{"the last row, packed", 5, true, 5}));

TEST_F(Ledger, WhatATableMustNeverHoldIsRefusedBeforeAnythingChanges) {
    struct Case {
        QString description;
        double amount;
        QString message;
    };
    // A tab, a line break or a character outside what the field can store is refused, as is an
    // amount beyond 999,999,999.99 either way. -999999999.995 rounds to -1,000,000,000.00 at the
    // cent and is refused.
    const std::vector<Case> cases = {
        {"Huur\tzaal", 10.0,
         "Het teken U+0009 (tab) in de omschrijving kan niet worden opgeslagen. Er is niets "
         "geboekt."},
        {"Huur\nzaal", 10.0,
         "Het teken U+000A (regeleinde) in de omschrijving kan niet worden opgeslagen. Er is "
         "niets geboekt."},
        {QString::fromUtf8("Feest 🎉"), 10.0,
         QString::fromUtf8("Het teken '🎉' in de omschrijving kan niet worden opgeslagen. Er is "
                           "niets geboekt.")},
        {"Huur", 1000000000.0,
         "Een bedrag mag hoogstens 999,999,999.99 zijn (positief of negatief). Er is niets "
         "geboekt."},
        {"Huur", -999999999.995,
         "Een bedrag mag hoogstens 999,999,999.99 zijn (positief of negatief). Er is niets "
         "geboekt."},
    };
    // The same bad inputs go through a plain booking, a booking with a new receivable and a new
    // payable.
    const std::vector<std::function<void(const Case&)>> operations = {
        [this](const Case& c) { book(701, 101, c.amount, c.description); },
        [this](const Case& c) {
            declar::bookWithOpenItem(data, 731, 211, c.description, QDate(2026, 3, 1), c.amount,
                                     declar::OpenItemAction::AppendReceivable, {730});
        },
        [this](const Case& c) {
            declar::appendPayable(data, c.description, QDate(2026, 3, 1), c.amount);
        },
    };
    for (const auto& operation : operations) {
        for (const Case& c : cases) {
            try {
                operation(c);
                ADD_FAILURE() << "accepted " << c.description.toStdString() << " " << c.amount;
            } catch (const DataError& error) {
                EXPECT_EQ(error.message(), c.message);
            }
        }
    }
    // No journal row, open item or balance was written by any refused call.
    EXPECT_EQ(data.journaaltabel.recordCount(), 0);
    EXPECT_EQ(data.ontvangentabel.recordCount(), 0);
    EXPECT_EQ(data.betalentabel.recordCount(), 0);
    EXPECT_EQ(balance(101), 0.0);
    EXPECT_EQ(balance(211), 0.0);
}

TEST_F(Ledger, TheLargestAmountsStillAddUpToTheCent) {
    for (int i = 0; i < 60; ++i) {
        // kMaxAmount is 99999999999 cents. Sixty of them, 5,999,999,999,940 cents, must still add
        // up to the exact cent.
        book(701, 101, kMaxAmount);
    }
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    EXPECT_EQ(std::llround(balance(101) * 100), 60 * 99999999999LL);
    EXPECT_EQ(std::llround(balance(701) * 100), -60 * 99999999999LL);
}

TEST_F(Ledger, DescriptionIsCutToFortyCharacters) {
    // The source text is 51 characters; padding to 50 adds nothing and left(50) drops the trailing
    // blank, leaving exactly 50.
    const QString fifty = QString("Contributie over het jaar tweeduizendzesentwintig, ")
                              .leftJustified(50, 'x')
                              .left(50);
    ASSERT_EQ(fifty.size(), 50);
    book(701, 101, 1.0, fifty);
    // Only the first 40 characters are stored.
    EXPECT_EQ(data.journaaltabel.asString("Omschrijving"), fifty.left(40));
}

TEST_F(Ledger, BookingOnAnAccountMissingFromTheTableChangesNothing) {
    // 470 and 999 have no row in the table, so each booking throws and neither balance nor journal
    // changes.
    EXPECT_THROW(book(701, 470, 10.0), DataError);
    EXPECT_THROW(book(999, 101, 10.0), DataError);
    EXPECT_EQ(balance(701), 0.0);
    EXPECT_EQ(balance(101), 0.0);
    EXPECT_EQ(data.journaaltabel.recordCount(), 0);
}

TEST_F(Ledger, GroupTotalSumsItsMembersOnlyAndReturnsToTheFirstRow) {
    setBalance(101, 10);
    setBalance(102, 20);
    setBalance(110, 99); // another group's total is left alone
    // Group 100 becomes 10 + 20 = 30, and account 110 is not added.
    declar::computeGroupTotal(data, chart::group(100));
    EXPECT_DOUBLE_EQ(balance(100), 30);
    // Moves the cursor away from row 70 so the next check shows the cursor is put back.
    data.rekeningtabel.first();
    setBalance(461, 1);
    setBalance(462, 2);
    setBalance(463, 4);
    setBalance(401, 1000); // not a member of 460
    // The zeros in the member list are passed along with the members; the total comes to 1 + 2 + 4
    // = 7, and 401 is not added.
    declar::computeGroupTotal(data, 460, {461, 462, 463, 0, 0, 0, 0, 0, 0});
    // The cursor is back on the table's first row, account 70.
    EXPECT_EQ(data.rekeningtabel.asInteger("Nummer"), 70);
    EXPECT_DOUBLE_EQ(balance(460), 7);
    EXPECT_DOUBLE_EQ(balance(110), 99);
}

TEST_F(Ledger, TotalAccountsReadAsTheSumOfTheirMembersWhateverTheirRowHolds) {
    setBalance(101, 10);
    setBalance(105, 2.5);
    setBalance(100, 999); // a stale total
    setBalance(111, 7);
    for (const auto& [account, expected] :
         std::vector<std::pair<int, double>>{{100, 12.5}, {101, 10}, {110, 7}, {70, 0}}) {
        ASSERT_TRUE(data.rekeningtabel.findKey(account));
        // currentBalance reads the row under the cursor. For a total account it sums the members,
        // so 100 reads 10 + 2.5 = 12.5, not the stored 999.
        EXPECT_DOUBLE_EQ(ledgerquery::currentBalance(data.rekeningtabel), expected) << account;
    }
}

TEST_F(Ledger, AllGroupTotalsAreRecomputed) {
    book(701, 101, 100);
    book(101, 431, 30);
    book(70, 135, 500);
    declar::computeAllGroupTotals(data);
    // After the bookings, 101 holds 100 - 30 = 70, so group 100 totals 70. Groups 700, 430 and 130
    // take the balances of 701, 431 and 135.
    EXPECT_DOUBLE_EQ(balance(100), 70);
    EXPECT_DOUBLE_EQ(balance(700), -100);
    EXPECT_DOUBLE_EQ(balance(430), 30);
    EXPECT_DOUBLE_EQ(balance(130), 500);
}

struct SettleCase {
    double paid;
    bool deleted;
    double rest;
};

void PrintTo(const SettleCase& c, std::ostream* out) {
    *out << "paid " << c.paid;
}

class SettleOpenItem : public Ledger, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleOpenItem, PaysInFullWithinACentOrLeavesTheRestOpen) {
    const SettleCase c = GetParam();
    // The same amounts are settled against payables and then against receivables.
    for (bool payable : {true, false}) {
        DbfTable& items = payable ? data.betalentabel : data.ontvangentabel;
        auto append = payable ? declar::appendPayable : declar::appendReceivable;
        auto settle = payable ? declar::settlePayable : declar::settleReceivable;
        append(data, "Eerste", QDate(2026, 1, 5), 100.00);
        append(data, "Tweede", QDate(2026, 1, 6), 7.00);
        // The cursor is put on the first item, "Eerste" for 100.00, which settle then pays.
        items.first();
        // A payment within a cent of the item's amount deletes the item and moves to the next.
        // 100.004 and 99.995 are within; otherwise the rest stays open. For example, 60 paid
        // leaves 40 and 100.01 leaves -0.01.
        settle(data, c.paid);
        if (c.deleted) {
            EXPECT_EQ(items.recordCount(), 1);
            EXPECT_EQ(items.asString("Omschrijving"), "Tweede"); // on the next item
        } else {
            EXPECT_EQ(items.recordCount(), 2);
            EXPECT_EQ(items.asString("Omschrijving"), "Eerste");
            EXPECT_NEAR(items.asFloat("Bedrag"), c.rest, 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, SettleOpenItem,
                         ::testing::Values(SettleCase{100.004, true, 0},
                                           SettleCase{99.995, true, 0},
                                           SettleCase{60.00, false, 40.00},
                                           SettleCase{120.00, false, -20.00},
                                           SettleCase{100.01, false, -0.01}));

TEST_F(Ledger, BookingWhoseGroupTotalFailsLeavesEverythingAsItWas) {
    declar::appendReceivable(data, "Zaalhuur maart", QDate(2026, 3, 1), 100.00);
    ASSERT_TRUE(data.rekeningtabel.findKey(110));
    // With the group total row 110 gone, computing the totals {100, 110} inside the booking fails.
    data.rekeningtabel.deleteRecord();
    EXPECT_THROW(declar::bookWithOpenItem(data, 211, 111, "Zaalhuur maart", QDate(2026, 3, 5),
                                          100.00, declar::OpenItemAction::SettleReceivable,
                                          {100, 110}),
                 DataError);
    EXPECT_EQ(data.journaaltabel.recordCount(), 0);
    EXPECT_EQ(balance(111), 0.0);
    EXPECT_EQ(balance(211), 0.0);
    // The journal, the balances and the open receivable are all as they were before the call.
    ASSERT_EQ(data.ontvangentabel.recordCount(), 1); // the item is still open, to settle again
    data.ontvangentabel.first();
    EXPECT_EQ(data.ontvangentabel.asFloat("Bedrag"), 100.00);
}

TEST_F(Ledger, SettlingWithoutAnOpenItemIsRefused) {
    EXPECT_THROW(declar::settlePayable(data, 10), DataError);
}

struct CheckCase {
    double offBy;
    bool balanced;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << "off by " << c.offBy;
}

class BalanceCheck : public Ledger, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(BalanceCheck, ToleratesLessThanACent) {
    book(70, 101, 1000.00);
    // Only 101's saldo is changed, so the difference equals offBy. 0.005 either way is tolerated,
    // and 0.01 is not.
    setBalance(101, 1000.00 + GetParam().offBy);
    const declar::LedgerCheck check = declar::checkLedger(data);
    EXPECT_EQ(check.balanced, GetParam().balanced);
    EXPECT_NEAR(check.difference, GetParam().offBy, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Differences, BalanceCheck,
                         ::testing::Values(CheckCase{0.0, true}, CheckCase{0.005, true},
                                           CheckCase{-0.005, true}, CheckCase{0.01, false},
                                           CheckCase{-12.5, false}));

TEST_F(Ledger, StaleTotalsAndMissingAccountsDoNotUpsetTheCheck) {
    book(70, 101, 1000.00);
    EXPECT_DOUBLE_EQ(balance(70), -1000.00);
    // A stale total does not affect the check.
    setBalance(100, 12345.67);
    EXPECT_TRUE(declar::checkLedger(data).balanced);
    ASSERT_TRUE(data.rekeningtabel.findKey(901));
    // Deleting account 901 still leaves a balanced ledger; 901 is reported in missingAccounts.
    data.rekeningtabel.deleteRecord();
    const declar::LedgerCheck check = declar::checkLedger(data);
    EXPECT_TRUE(check.balanced);
    EXPECT_EQ(check.missingAccounts, std::vector<int>({901}));
}

TEST(LedgerCheckMessage, NamesTheSignAndTheAmount) {
    NumberFormat format;
    // Balanced gives the OK message. Otherwise the sign is named and the amount is shown without
    // sign, in the given number format.
    EXPECT_EQ(declar::ledgerCheckMessage({0.004, true, {}}, format), "Grootboek is in BALANS (OK)");
    EXPECT_EQ(declar::ledgerCheckMessage({-12.5, false, {}}, format),
              QString::fromUtf8("Grootboek is NIET in BALANS verschil = NEGATIEF € 12.50"));
    // With the decimal comma format, thousands are grouped with dots, as in 1.234,50.
    EXPECT_EQ(declar::ledgerCheckMessage({1234.5, false, {}}, NumberFormat::withDecimalComma(true)),
              QString::fromUtf8("Grootboek is NIET in BALANS verschil = POSITIEF € 1.234,50"));
}

TEST_F(Ledger, PackAndReindexNeedsAnExclusiveTable) {
    try {
        // Packing a table opened shared throws with this message.
        declar::packAndReindex(data.rekeningtabel);
        FAIL() << "pack of a shared table succeeded";
    } catch (const DataError& error) {
        EXPECT_EQ(error.message(), "Table must be opened exclusive to pack");
    }
    data.rekeningtabel.close();
    data.rekeningtabel.setExclusive(true);
    data.rekeningtabel.open();
    EXPECT_NO_THROW(declar::packAndReindex(data.rekeningtabel));
    // After reopening exclusive, the pack succeeds and all 116 accounts remain, since none was
    // deleted.
    EXPECT_EQ(data.rekeningtabel.recordCount(), 116);
}

TEST_F(Ledger, FailedGroupOfWritesLeavesTablesAsOnDisk) {
    book(701, 101, 10);
    {
        // Covers the ledger tables, including the receivables; without commit, leaving the scope
        // restores each table to what is on disk.
        AtomicWrite write(declar::ledgerTables(data));
        book(701, 101, 5);
        declar::appendReceivable(data, "x", QDate(2026, 1, 1), 5);
        // No commit: as when an error ends the operation half-way.
    }
    // Only the booking made before the group remains: 10 in 101, one journal row and no
    // receivable.
    EXPECT_DOUBLE_EQ(balance(101), 10);
    EXPECT_EQ(data.journaaltabel.recordCount(), 1);
    EXPECT_EQ(data.ontvangentabel.recordCount(), 0);
}

} // namespace
