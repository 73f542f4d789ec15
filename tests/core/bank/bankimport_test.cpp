/*
 * Runs the bank import on a small club administration. bank::plan matches each statement to a bank
 * account and turns its entries into proposals drawn from members, open items and earlier
 * bookings. bookAccepted books the accepted ones, ticks contribution months, settles open items
 * and compares book and statement balances; the import-bank command does the same from a CAMT
 * file. Planning recognises what the journal already holds, so several tests book, plan again and
 * count what comes back. Two plain tests cover month names in a remittance and the contribution
 * year.
 */
#include "core/bank/bankimport.h"
#include "core/bank/bankreferences.h"
#include "core/data/atomicwrite.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/declar.h"
#include "core/members/iban.h"
#include "core/members/monthflags.h"
#include "support/administration.h"
#include "support/camtwriter.h"
#include "support/runcommand.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kClubIban = iban::withCheckDigits("NL", "RABO0123456789");
const QString kJanIban = iban::withCheckDigits("NL", "ABNA0417164300");
const QString kPietIban = iban::withCheckDigits("NL", "INGB0001234567");
const QString kZoeIban = iban::withCheckDigits("NL", "ASNB0707070707");
const QString kSmitIban = iban::withCheckDigits("NL", "TRIO0212345678");
const QString kJansenIban = iban::withCheckDigits("NL", "KNAB0255555555");
const QString kStrangerIban = iban::withCheckDigits("NL", "BUNQ2020202020");

// A club whose bank account 101 holds 920.00: 1000.00 opening balance, 80.00 paid earlier to
// a sports shop; three members pay by bank, and a sponsor owes 250.00.
class BankImport : public ::testing::Test {
protected:
    void SetUp() override {
        bank::BankIbans ibans;
        // Slot 0 is bank account 101, so a statement for the club IBAN is compared with account
        // 101 and every proposal books to or from it.
        ibans.iban[0] = kClubIban;
        bank::saveBankIbans(admin.directory.path(), ibans);
        addMember("Vries, de", "Jan", kJanIban);
        addMember("Bakker", "Piet", kPietIban);
        addMember("Müller", "Zoë", kZoeIban);
        addMember("Aarts", "Kees", QString());
        // 1000.00 in and 80.00 out leave account 101 at 920.00, the same as the March statement's
        // opening balance of 92000 cents.
        declar::book(data(), 70, 101, "beginbalans", QDate(2026, 1, 1), 1000.0);
        declar::book(data(), 101, 421, "Sporthandel Jansen ballen", QDate(2026, 2, 10), 80.0);
        AtomicWrite write({&data().ontvangentabel});
        addOpenItem(data().ontvangentabel, QDate(2026, 2, 1), "Sponsoring bakkerij Smit", 250.0);
        write.commit();
    }

    TDataModule1& data() { return admin.data; }

    void addMember(const QString& name, const QString& firstName, const QString& account) {
        AtomicWrite write({&data().ledentabel});
        data().ledentabel.append();
        data().ledentabel.setString(field::kNaam, name);
        data().ledentabel.setString(field::kVoornaam, firstName);
        data().ledentabel.setString(field::kBankGiro, account);
        data().ledentabel.post();
        write.commit();
    }

    // The March statement: three members, an unknown payer, the sponsor and the sports shop.
    bank::Statement march() const {
        // Opening 920.00, plus 25.00, 25.00, 50.00, 15.00 and 250.00 in, minus 45.50 out, gives
        // the closing balance of 1239.50 that the booking test compares against.
        return camttest::balancedStatement(
            kClubIban, 92000,
            {camttest::entry(2500, true, QDate(2026, 3, 2), "J. de Vries", kJanIban,
                             "contributie maart", "REF-1"),
             camttest::entry(2500, true, QDate(2026, 3, 5), "P BAKKER", kPietIban, "lidmaatschap",
                             "REF-2"),
             camttest::entry(5000, true, QDate(2026, 3, 6), "Zoë Müller", kZoeIban,
                             "Contributie januari en februari", "REF-3"),
             camttest::entry(1500, true, QDate(2026, 3, 9), "Onbekend Iemand", kStrangerIban,
                             "gift", "REF-4"),
             camttest::entry(25000, true, QDate(2026, 3, 12), "BAKKERIJ SMIT BV", kSmitIban,
                             "factuur 12", "REF-5"),
             camttest::entry(4550, false, QDate(2026, 3, 20), "Sporthandel Jansen", kJansenIban,
                             "hesjes", "REF-6")},
            QDate(2026, 3, 31));
    }

    bank::ImportPlan planMarch() {
        return bank::plan(data(), {march()}, bank::loadBankIbans(admin.directory.path()),
                          QDate(2026, 4, 1));
    }

    // Walks the member table by first name, so first names in the fixture must be unique; a
    // missing name fails the test and returns empty flags.
    MonthFlags flagsOf(const QString& firstName) {
        DbfTable& members = data().ledentabel;
        for (members.first(); !members.eof(); members.next()) {
            if (members.asString(field::kVoornaam) == firstName) {
                return monthFlags(members);
            }
        }
        ADD_FAILURE() << "no member " << firstName.toStdString();
        return {};
    }

    OpenAdministration admin;
};

TEST_F(BankImport, ProposesFromMembersOpenItemsAndEarlierBookings) {
    const bank::ImportPlan plan = planMarch();
    ASSERT_EQ(plan.proposals.size(), 6u);
    EXPECT_EQ(plan.alreadyBooked, 0);
    EXPECT_EQ(plan.currentYear, 2026);
    struct Expected {
        bank::ProposalKind kind;
        int from;
        int to;
        QString description;
        std::vector<bank::MonthMark> months;
    };
    using K = bank::ProposalKind;
    // A contribution's description is the member's first name and name, then the remittance, cut
    // to 40 characters as the third case shows. Months are pairs whose second value is the
    // zero-based month: "maart" gives 2, January and February give 0 and 1, and a remittance
    // naming no month falls back to the booking month, March. The unassigned entry has no account
    // to book from (0). The sponsor settles from 211 with the open item's own text. The shop's
    // debit goes from 101 to 421, like its February payment.
    const std::vector<Expected> expected = {
        {K::Contribution, 701, 101, "Jan Vries, de contributie maart", {{1, 2}}},
        {K::Contribution, 701, 101, "Piet Bakker lidmaatschap", {{1, 2}}},
        {K::Contribution, 701, 101, "Zoë Müller Contributie januari en februa", {{1, 0}, {1, 1}}},
        {K::Unassigned, 0, 101, "Onbekend Iemand gift", {}},
        {K::SettleReceivable, 211, 101, "Sponsoring bakkerij Smit", {}},
        {K::LikeEarlier, 101, 421, "Sporthandel Jansen hesjes", {}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const bank::Proposal& proposal = plan.proposals[i];
        SCOPED_TRACE(proposal.entry.counterpartyName.toStdString());
        EXPECT_EQ(proposal.kind, expected[i].kind);
        EXPECT_EQ(proposal.fromAccount(), expected[i].from);
        EXPECT_EQ(proposal.toAccount(), expected[i].to);
        EXPECT_EQ(proposal.description, expected[i].description);
        EXPECT_EQ(proposal.months, expected[i].months);
        // Only the unassigned proposal waits for the user; every other kind starts accepted.
        EXPECT_EQ(proposal.accepted, expected[i].kind != K::Unassigned);
    }
}

TEST_F(BankImport, BookingTicksMonthsSettlesAndShowsTheDifference) {
    // Booked after the statement's closing date: not part of the comparison.
    declar::book(data(), 731, 101, "Collecte april", QDate(2026, 4, 2), 7.0);
    bank::ImportPlan plan = planMarch();
    const bank::BookingResult result = bank::bookAccepted(data(), plan.proposals, plan.balances);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // Five of six: the unassigned 15.00 is not accepted, so it is not booked.
    EXPECT_EQ(result.booked, 5);

    EXPECT_TRUE(flagsOf("Jan").at(1, 2));
    EXPECT_TRUE(flagsOf("Piet").at(1, 2));
    EXPECT_TRUE(flagsOf("Zoë").at(1, 0));
    EXPECT_TRUE(flagsOf("Zoë").at(1, 1));
    EXPECT_FALSE(flagsOf("Zoë").at(1, 2));
    const MonthFlags kees = flagsOf("Kees");
    // The member without an IBAN matches no entry and gets no month at all.
    EXPECT_EQ(std::count(kees.paid.begin(), kees.paid.end(), true), 0);

    EXPECT_TRUE(data().ontvangentabel.isEmpty());
    // Contributions of 25.00, 25.00 and 50.00 leave 701 at −100.00; 421 holds the earlier 80.00
    // plus this 45.50.
    EXPECT_DOUBLE_EQ(declar::balanceOf(data(), 701), -100.0);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data(), 421), 125.5);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data(), 100), 920.0 + 100.0 + 250.0 - 45.5 + 7.0);
    EXPECT_TRUE(declar::checkLedger(data()).balanced);

    // The unknown payer's 15.00 is on the statement but not in the books.
    ASSERT_EQ(result.balances.size(), 1u);
    EXPECT_EQ(result.balances[0].bankAccount, 101);
    // Books at the closing date: 920.00 + 100.00 + 250.00 − 45.50 = 1224.50, without the April
    // 7.00. The statement says 1239.50, so difference() = books − statement = −15.00, the unknown
    // payer.
    EXPECT_DOUBLE_EQ(result.balances[0].books, 1224.5);
    EXPECT_DOUBLE_EQ(result.balances[0].statement, 1239.5);
    EXPECT_NEAR(result.balances[0].difference(), -15.0, 1e-9);
}

// There are now two payments to the shop, to 421 on 10 February and to 422 on 20 February, and the
// later one wins. The incoming booking of 21 February is later still, but it runs the other way
// and is passed over.
TEST_F(BankImport, AnEarlierBookingProposesTheAccountOfItsLatestInThatDirection) {
    declar::book(data(), 101, 422, "Sporthandel Jansen tassen", QDate(2026, 2, 20), 30.0);
    // Money from the shop (a refund) is not like money to it.
    declar::book(data(), 731, 101, "Sporthandel Jansen sponsoring", QDate(2026, 2, 21), 50.0);
    const bank::ImportPlan plan = planMarch();
    EXPECT_EQ(plan.proposals[5].kind, bank::ProposalKind::LikeEarlier);
    EXPECT_EQ(plan.proposals[5].account, 422);
}

TEST_F(BankImport, ASecondImportBooksNothingTwice) {
    bank::ImportPlan first = planMarch();
    bank::bookAccepted(data(), first.proposals, first.balances);
    const int journalRows = data().journaaltabel.recordCount();

    // An overlapping statement: the March entries again and one new one.
    bank::Statement overlapping = march();
    overlapping.entries.push_back(camttest::entry(2500, true, QDate(2026, 4, 2), "J. de Vries",
                                                  kJanIban, "contributie april", "REF-7"));
    bank::ImportPlan second =
        bank::plan(data(), {overlapping}, bank::loadBankIbans(admin.directory.path()), {});
    // The five booked entries are recognised. REF-4 was never booked because it was not accepted,
    // so it returns beside the new April entry.
    EXPECT_EQ(second.alreadyBooked, 5);
    ASSERT_EQ(second.proposals.size(), 2u);
    EXPECT_EQ(second.proposals[0].entry.entryReference, "REF-4"); // the unknown payer, unbooked
    EXPECT_EQ(second.proposals[1].entry.entryReference, "REF-7");
    bank::bookAccepted(data(), second.proposals, second.balances);
    // Only REF-7 is accepted, and each booked line adds one journal row in these counts.
    EXPECT_EQ(data().journaaltabel.recordCount(), journalRows + 1);
}

TEST_F(BankImport, TheSameEntryInTwoFilesOfOneImportIsProposedOnce) {
    const bank::ImportPlan plan =
        bank::plan(data(), {march(), march()}, bank::loadBankIbans(admin.directory.path()), {});
    EXPECT_EQ(plan.proposals.size(), 6u);
}

TEST_F(BankImport, AnEntryWhoseBookingIsNoLongerInTheJournalIsOfferedAgain) {
    // A journal put back from a backup made before the import no longer holds its rows.
    const QString directory = admin.directory.path();
    // The tables are closed before their files are copied and renamed, so the data module holds
    // none of them open; they are reopened afterwards.
    data().closeTables();
    QFile::copy(directory + "/journaal.dbf", directory + "/journaal.voor");
    QFile::copy(directory + "/rekeningen.dbf", directory + "/rekeningen.voor");
    data().openTables();
    bank::ImportPlan plan = planMarch();
    bank::bookAccepted(data(), plan.proposals, plan.balances);
    data().closeTables();
    for (const char* table : {"journaal", "rekeningen"}) {
        QFile::remove(directory + "/" + table + ".dbf");
        QFile::rename(directory + "/" + table + ".voor", directory + "/" + table + ".dbf");
    }
    data().openTables();
    const bank::ImportPlan again = planMarch();
    // Whether an entry counts as booked follows the restored journal, so with the import's rows
    // gone all six are offered again.
    EXPECT_EQ(again.alreadyBooked, 0);
    EXPECT_EQ(again.proposals.size(), 6u);
}

TEST_F(BankImport, ALineThatCannotBeBookedStopsTheRunAndChangesNothingOfItsOwn) {
    bank::ImportPlan plan = planMarch();
    // The sponsor's open item is settled by hand before the import is booked.
    data().ontvangentabel.first();
    // Removes the open item after planning, so the sponsor proposal at index 4 finds nothing to
    // settle when booking reaches it.
    deleteDurably(data().ontvangentabel);
    const int journalRows = data().journaaltabel.recordCount();

    const bank::BookingResult result = bank::bookAccepted(data(), plan.proposals, plan.balances);
    // Proposals book in order. The three contributions go through, the unassigned one is skipped,
    // the sponsor's fails, and the run stops before the shop's debit.
    EXPECT_EQ(result.booked, 3);
    EXPECT_TRUE(result.error.contains("Sponsoring bakkerij Smit")) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("is er niet meer")) << result.error.toStdString();
    EXPECT_EQ(data().journaaltabel.recordCount(), journalRows + 3);
    EXPECT_FALSE(plan.proposals[4].booked);
    EXPECT_TRUE(declar::checkLedger(data()).balanced);

    // What was not booked is offered again; what was booked is not.
    const bank::ImportPlan again = planMarch();
    // The three contributions are recognised; the unassigned entry, the sponsor's and the shop's
    // come back.
    EXPECT_EQ(again.alreadyBooked, 3);
    EXPECT_EQ(again.proposals.size(), 3u);
}

TEST_F(BankImport, AStatementOfAnAccountNoBankCarriesIsRefusedByName) {
    bank::Statement other = march();
    other.iban = kStrangerIban;
    other.fileName = "ander.xml";
    try {
        // A statement whose IBAN is in no bank slot refuses the whole plan, even beside a good
        // statement, with a message naming the IBAN and the file.
        bank::plan(data(), {march(), other}, bank::loadBankIbans(admin.directory.path()), {});
        FAIL() << "no refusal";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(kStrangerIban)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("ander.xml"));
    }
}

TEST_F(BankImport, ChoosingAnAccountDropsTheMemberAndOpenItem) {
    bank::ImportPlan plan = planMarch();
    // Each choice is refused with a DataError and leaves the proposal a contribution. 101, 211,
    // 201 and 100 are also absent from choosableAccounts(101) below.
    for (const int refused : {710, 101, 211, 999}) {
        EXPECT_THROW(bank::choose(plan.proposals[0], refused), DataError) << refused;
    }
    EXPECT_EQ(plan.proposals[0].kind, bank::ProposalKind::Contribution);
    bank::choose(plan.proposals[0], 711);
    EXPECT_EQ(plan.proposals[0].kind, bank::ProposalKind::Chosen);
    // Choosing an account turns a contribution into a plain booking: the member is dropped, so the
    // first member's March is not ticked and 711 carries the 25.00.
    EXPECT_FALSE(plan.proposals[0].member);
    // Choosing for the unassigned entry also accepts it, so its 15.00 is booked from 731.
    bank::choose(plan.proposals[3], 731);
    EXPECT_TRUE(plan.proposals[3].accepted);
    bank::bookAccepted(data(), plan.proposals, plan.balances);
    EXPECT_FALSE(flagsOf("Jan").at(1, 2));
    EXPECT_DOUBLE_EQ(declar::balanceOf(data(), 711), -25.0);
    EXPECT_DOUBLE_EQ(declar::balanceOf(data(), 731), -15.0);
    const std::vector<int> accounts = bank::choosableAccounts(101);
    for (int excluded : {101, 201, 211, 100}) {
        EXPECT_EQ(std::count(accounts.begin(), accounts.end(), excluded), 0) << excluded;
    }
}

TEST_F(BankImport, TheCommandBooksWhatItIsSureOfAndListsTheRest) {
    const QString file =
        camttest::writeFile(admin.directory.path(), "maart.xml", {march()}, camttest::Version::V02);
    // The tables are closed so the command can open the administration's files itself.
    data().closeTables();
    const CommandResult dry =
        runCommand({"import-bank", admin.directory.path(), file, "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err.toStdString();
    // A dry run reports every line as not booked and writes nothing, as the "0 al eerder" of the
    // real run shows.
    EXPECT_TRUE(dry.out.contains("0 geboekt, 6 niet geboekt")) << dry.out.toStdString();

    const CommandResult run = runCommand({"import-bank", admin.directory.path(), file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Members and the open item are booked; the sports shop and the stranger wait for the user.
    EXPECT_TRUE(run.out.contains("4 geboekt, 2 niet geboekt, 0 al eerder"))
        << run.out.toStdString();
    // The command books only the contributions and the open item. The shop's line is listed with
    // its "like earlier" account, 421, and the stranger's is left.
    EXPECT_TRUE(run.out.contains("Sporthandel Jansen  Als eerder  421")) << run.out.toStdString();
    // The difference is books minus statement: 920.00 + 100.00 + 250.00 = 1270.00 against 1239.50
    // gives 30.50, that is the shop's 45.50 less the stranger's 15.00.
    EXPECT_TRUE(run.out.contains("verschil € 30.50")) << run.out.toStdString();

    const CommandResult again = runCommand({"import-bank", admin.directory.path(), file});
    EXPECT_TRUE(again.out.contains("0 geboekt, 2 niet geboekt, 4 al eerder geboekt"))
        << again.out.toStdString();
    data().openTables();
}

TEST_F(BankImport, TheCommandRefusesAStatementWhoseBalancesDoNotAddUp) {
    bank::Statement wrong = march();
    wrong.closingCents += 1;
    const QString file = camttest::writeFile(admin.directory.path(), "fout.xml", {wrong});
    data().closeTables();
    const CommandResult run = runCommand({"import-bank", admin.directory.path(), file});
    // Exit status 1 and a message naming the file; the journal still holds only the fixture's two
    // rows, so nothing was booked.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("fout.xml")) << run.err.toStdString();
    data().openTables();
    EXPECT_EQ(data().journaaltabel.recordCount(), 2);
}

// Month names are found anywhere in the remittance, whatever their case, and each gets the year
// that puts it nearest the booking date: January paid on 20 December 2026 is 2027, and December
// paid on 3 January 2026 is 2025. "jan" inside a name is no month. With none named, the booking
// month is returned, always as the first of its month.
TEST(NamedMonths, TakeTheYearNearestTheBookingDate) {
    struct Case {
        QString remittance;
        QDate booked;
        std::vector<QDate> months;
    };
    const std::vector<Case> cases = {
        {"contributie maart", QDate(2026, 3, 5), {QDate(2026, 3, 1)}},
        {"Contributie JANUARI", QDate(2026, 12, 20), {QDate(2027, 1, 1)}},
        {"december", QDate(2026, 1, 3), {QDate(2025, 12, 1)}},
        {"jan de vries", QDate(2026, 5, 9), {QDate(2026, 5, 1)}},
        {"maart en april", QDate(2026, 3, 1), {QDate(2026, 3, 1), QDate(2026, 4, 1)}},
        {"", QDate(2026, 7, 31), {QDate(2026, 7, 1)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bank::namedMonths(c.remittance, c.booked), c.months)
            << c.remittance.toStdString();
    }
}

// With 1 June 2030 as today, an empty journal gives 2030 and an opening balance on 31 December
// 2025 gives 2026. Otherwise the year of the journal's rows is used, so a single row of 30
// December 2025 gives 2025.
TEST(ContributionYear, FollowsTheJournal) {
    struct Case {
        std::vector<std::pair<QString, QDate>> rows;
        int year;
    };
    const std::vector<Case> cases = {
        {{}, 2030},
        {{{"beginbalans", QDate(2025, 12, 31)}}, 2026},
        {{{"beginbalans", QDate(2026, 1, 4)}}, 2026},
        {{{"beginbalans", QDate(2026, 1, 4)}, {"huur", QDate(2026, 11, 4)}}, 2026},
        {{{"huur", QDate(2025, 12, 30)}}, 2025},
    };
    for (const Case& c : cases) {
        OpenAdministration admin;
        for (const auto& [description, date] : c.rows) {
            declar::book(admin.data, 70, 101, description, date, 1.0);
        }
        EXPECT_EQ(bank::currentContributionYear(admin.data, QDate(2030, 6, 1)), c.year);
    }
}

} // namespace
