#pragma once

#include "core/bank/bankibans.h"
#include "core/bank/statement.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class NumberFormat;
class TDataModule1;

// Turning the entries of bank statements into bookings: a proposal per entry, which the user
// may change, and the booking of the accepted ones.
namespace bank {

enum class ProposalKind {
    Contribution,     // a member paid: income 701, the member's months ticked
    SettleReceivable, // pays an open receivable
    SettlePayable,    // pays an open payable
    LikeEarlier,      // the account of an earlier booking with this counterparty
    Chosen,           // the account the user picked
    Unassigned,       // the user still has to pick the account
};

// "Contributie", "Te ontvangen", "Te betalen", "Als eerder", "Gekozen", "Niet toegewezen".
QString kindText(ProposalKind kind);

// A contribution month: year 0 is "Vorig jaar", 1 "Huidig jaar", 2 "Volgend jaar"; month 0 is
// January.
struct MonthMark {
    int year = 1;
    int month = 0;
    bool operator==(const MonthMark&) const = default;
};

// "mrt huidig jaar, apr huidig jaar": the months as the import screen and command list them.
QString monthsText(const std::vector<MonthMark>& months);

struct Proposal {
    Entry entry;
    int bankAccount = 0; // 101 to 105: the account the statement is of
    ProposalKind kind = ProposalKind::Unassigned;
    int account = 0;                // the other side of the booking; 0 while unassigned
    QString description;            // the journal's description, one line of at most 40 characters
    std::optional<uint32_t> member; // stored record of the paying member
    QString memberName;             // "Voornaam Naam"
    std::vector<MonthMark> months;  // the member's months to tick
    std::optional<uint32_t> openItem; // stored record of the open item settled
    bool accepted = false;            // to be booked
    bool booked = false;              // booked by bookAccepted

    // A proposal found from the member register or an open item, which the headless import
    // books without asking.
    bool sure() const;
    // The booking's from and to accounts: money in comes from `account` into the bank.
    int fromAccount() const;
    int toAccount() const;
};

// The closing balance of the latest statement of a bank account among those read.
struct StatementBalance {
    int bankAccount = 0;
    qint64 closingCents = 0;
    QDate closingDate;
};

struct ImportPlan {
    std::vector<Proposal> proposals; // the entries not booked before, in the files' order
    int alreadyBooked = 0;           // entries an earlier import booked, passed by
    std::vector<StatementBalance> balances;
    int currentYear = 0; // the calendar year the members' "Huidig jaar" stands for
};

// The calendar year the contribution marks call "Huidig jaar": the year of the journal's latest
// booking; right after a year-end closing (only opening-balance rows) the year those open, and
// for an empty journal the year of `today`.
int currentContributionYear(const TDataModule1& data, QDate today);

// The months the payment's description names ("contributie maart en april"), each in the year
// nearest the booking date; the booking date's own month when it names none.
std::vector<QDate> namedMonths(const QString& remittance, QDate bookingDate);

// Proposes a booking for every entry of the statements that was not booked before. Throws
// DataError in Dutch, proposing nothing, for a statement whose IBAN none of Bank 1 to 5 carries.
ImportPlan plan(TDataModule1& data, const std::vector<Statement>& statements,
                const BankIbans& ibans, QDate today);

// The accounts a proposal may be booked against: every detail account except its own bank and
// the two open-item accounts (whose items the proposals settle themselves).
std::vector<int> choosableAccounts(int bankAccount);
// The user's choice of account for a proposal; 0 makes it unassigned again. Throws DataError,
// changing nothing, for an account not among choosableAccounts().
void choose(Proposal& proposal, int account);

struct BalanceCheck {
    int bankAccount = 0;
    double books = 0.0;     // the account's balance in the books at the closing date
    double statement = 0.0; // the latest statement's closing balance
    QDate closingDate;
    double difference() const { return books - statement; }
};

// "Bank 1 (101) op 31-03-2026: saldo in de boeken € 1,224.50, eindsaldo afschrift € 1,239.50,
// verschil -€ 15.00".
QString balanceText(const BalanceCheck& check, const NumberFormat& format);

struct BookingResult {
    int booked = 0;
    QString error; // why the booking stopped; empty when every accepted line was booked
    std::vector<BalanceCheck> balances;
};

// Books every accepted proposal that is assigned and not yet booked, in order, each as one
// atomic write with its member's months, its open item and the entry's reference. Stops at the
// first line that cannot be booked, which changes nothing; the lines before it stay booked.
// Marks the booked proposals.
BookingResult bookAccepted(TDataModule1& data, std::vector<Proposal>& proposals,
                           const std::vector<StatementBalance>& balances);

// The books' balance of each bank account at its latest statement's closing date (bookings
// dated after it left out) against that statement's closing balance.
std::vector<BalanceCheck> compareBalances(const TDataModule1& data,
                                          const std::vector<StatementBalance>& balances);

} // namespace bank
