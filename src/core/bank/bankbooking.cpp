/*
 * Books accepted bank-statement proposals into the ledger and compares the booked bank balances
 * with the statements' closing balances. bookAccepted walks the proposals in order. For each one,
 * bookOne places cursors on the member and the open item the proposal refers to. It then books the
 * journal entry, ticks paid months on the member and records the bank reference, all under one
 * AtomicWrite over the ledger tables, the member table and the reference table, which is committed
 * only after every step has succeeded. The first failing proposal stops the run and leaves its
 * message in the result.
 */
#include "core/bank/bankimport.h"

#include "core/bank/bankreferences.h"
#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/members/monthflags.h"
#include "core/settings/numberformat.h"

#include <algorithm>

namespace bank {

namespace {

// Puts a table's cursor on a stored record for one booking, whatever filter the screens left
// on it, and gives the table its filter and row back afterwards.
class CursorOn {
public:
    // The record is first sought under the current filter. If the filter hides it, the filter is
    // switched off and the search is repeated. If the record is still missing, `what` is thrown.
    CursorOn(DbfTable& table, uint32_t record, const QString& what)
        : table_(table)
        , wasFiltered_(table.filtered())
        , previous_(table.storedRecord()) {
        if (!table_.moveToStoredRecord(record)) {
            table_.setFiltered(false);
            if (!table_.moveToStoredRecord(record)) {
                // This restore is needed here because a constructor that throws never runs the
                // destructor.
                restore();
                throw DataError(what);
            }
        }
    }
    ~CursorOn() { restore(); }
    CursorOn(const CursorOn&) = delete;
    CursorOn& operator=(const CursorOn&) = delete;

private:
    void restore() {
        try {
            if (table_.filtered() != wasFiltered_) {
                table_.setFiltered(wasFiltered_);
            }
            // previous_ is empty when the table had no current record; then only the filter is put
            // back.
            if (previous_) {
                table_.moveToStoredRecord(*previous_);
            }
        } catch (const DataError&) {
            // The cursor is only a convenience for the screens; the booking stands.
        }
    }

    DbfTable& table_;
    bool wasFiltered_;
    std::optional<uint32_t> previous_;
};

// Only the two settle kinds touch an open item; every other proposal kind books without one.
declar::OpenItemAction openItemAction(ProposalKind kind) {
    switch (kind) {
    case ProposalKind::SettleReceivable:
        return declar::OpenItemAction::SettleReceivable;
    case ProposalKind::SettlePayable:
        return declar::OpenItemAction::SettlePayable;
    default:
        return declar::OpenItemAction::None;
    }
}

// The group totals a booking against the account changes: the banks, the cash boxes and the
// account's own group.
std::vector<int> changedGroups(int account) {
    // Banks and cash are always in the list, and each group total holding the account is added
    // once. For example, two groups sharing one total add that total once.
    std::vector<int> totals = {chart::kBanks, chart::kCash};
    for (const chart::AccountGroup& group : chart::groups()) {
        if (std::find(group.members.begin(), group.members.end(), account) != group.members.end() &&
            std::find(totals.begin(), totals.end(), group.total) == totals.end()) {
            totals.push_back(group.total);
        }
    }
    return totals;
}

// Months already ticked stay ticked; this only sets the listed months and then stores the whole
// set back.
void tickMonths(DbfTable& members, const std::vector<MonthMark>& months) {
    MonthFlags flags = monthFlags(members);
    for (const MonthMark& mark : months) {
        flags.at(mark.year, mark.month) = true;
    }
    storeMonthFlags(members, flags);
}

// The account's balance as it stood at the end of the day: its balance now, less what was
// booked on it after that day.
double balanceAt(const TDataModule1& data, int account, QDate day) {
    // Example: a balance of 500 now, a day of 31 January, and a booking of 100 on 2 February to
    // the account give 400; the same booking from the account gives 600. An invalid day returns
    // the current balance unchanged.
    double balance = declar::balanceOf(data, account);
    if (!day.isValid()) {
        return balance;
    }
    data.journaaltabel.forEachStoredRecord([&](const RecordView& row) {
        // Bookings dated on the day itself count towards that day's balance.
        if (row.asDate(field::kDatum) <= day) {
            return;
        }
        const double amount = row.asFloat(field::kBedrag);
        if (row.asInteger(field::kNaarrekening) == account) {
            balance -= amount;
        }
        if (row.asInteger(field::kVanrekening) == account) {
            balance += amount;
        }
    });
    return balance;
}

QString lineName(const Proposal& proposal) {
    return QStringLiteral("%1 (%2)").arg(proposal.description,
                                         proposal.entry.bookingDate.toString(u"dd-MM-yyyy"));
}

void bookOne(TDataModule1& data, BankReferences& references, Proposal& proposal) {
    // These optionals are declared before `write`, so at exit the AtomicWrite is destroyed first
    // and the cursors are then restored, the open item before the member.
    std::optional<CursorOn> member;
    std::optional<CursorOn> openItem;
    if (proposal.member) {
        member.emplace(data.ledentabel, *proposal.member,
                       QStringLiteral("Het lid %1 staat niet meer in de ledentabel.")
                           .arg(proposal.memberName));
    }
    if (proposal.openItem) {
        // A credit entry settles a receivable and uses the receivables table; otherwise it uses
        // the payables table.
        DbfTable& items = proposal.entry.credit ? data.ontvangentabel : data.betalentabel;
        openItem.emplace(
            items, *proposal.openItem,
            QStringLiteral("De openstaande post %1 is er niet meer.").arg(proposal.description));
    }
    std::vector<DbfTable*> tables = declar::ledgerTables(data);
    tables.push_back(&data.ledentabel);
    tables.push_back(&references.table());
    AtomicWrite write(tables);
    // Cents become currency units here, so 12345 cents books as 123.45.
    const int journalNumber = declar::bookWithOpenItem(
        data, proposal.fromAccount(), proposal.toAccount(), proposal.description,
        proposal.entry.bookingDate, double(proposal.entry.cents) / 100.0,
        openItemAction(proposal.kind), changedGroups(proposal.account));
    if (proposal.member && !proposal.months.empty()) {
        tickMonths(data.ledentabel, proposal.months);
    }
    references.add(proposal.bankAccount, proposal.entry, journalNumber);
    // Commit is the last step, so an exception from booking, ticking or adding the reference
    // leaves it uncommitted.
    write.commit();
}

} // namespace

BookingResult bookAccepted(TDataModule1& data, std::vector<Proposal>& proposals,
                           const std::vector<StatementBalance>& balances) {
    BookingResult result;
    BankReferences references(data.dataDirectory(), true);
    for (Proposal& proposal : proposals) {
        // Skipping booked proposals lets the same list be passed again without booking anything
        // twice; a proposal without an account is never booked.
        if (!proposal.accepted || proposal.booked || proposal.account == 0) {
            continue;
        }
        try {
            bookOne(data, references, proposal);
        } catch (const DataError& error) {
            result.error = QStringLiteral("%1: %2").arg(lineName(proposal), error.message());
            // The run stops at the first error, and result.booked counts only the proposals before
            // it. The balances are still compared after an error.
            break;
        }
        proposal.booked = true;
        ++result.booked;
    }
    result.balances = compareBalances(data, balances);
    return result;
}

QString balanceText(const BalanceCheck& check, const NumberFormat& format) {
    // The bank number is taken from the account, so account 103 reads as Bank 3.
    return QStringLiteral("Bank %1 (%2) op %3: saldo in de boeken %4, eindsaldo afschrift %5, "
                          "verschil %6")
        .arg(check.bankAccount - kFirstBankAccount + 1)
        .arg(check.bankAccount)
        .arg(check.closingDate.toString(u"dd-MM-yyyy"), format.currency(check.books),
             format.currency(check.statement), format.currency(check.difference()));
}

std::vector<BalanceCheck> compareBalances(const TDataModule1& data,
                                          const std::vector<StatementBalance>& balances) {
    std::vector<BalanceCheck> checks;
    for (const StatementBalance& balance : balances) {
        // Each closing balance is set beside the books' balance at its own closing date, and
        // checks keep the order of `balances`.
        checks.push_back({balance.bankAccount,
                          balanceAt(data, balance.bankAccount, balance.closingDate),
                          double(balance.closingCents) / 100.0, balance.closingDate});
    }
    return checks;
}

} // namespace bank
