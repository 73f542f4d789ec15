/*
 * Turns the entries of read bank statements into booking proposals and lets the user override one.
 * plan first maps each statement's IBAN to a bank account and throws before any proposal exists
 * when one is unknown. It then fixes the contribution year and walks the entries in file order. A
 * repeated key is skipped, an entry already booked is counted, and each remaining entry goes to a
 * single Proposer. The Proposer tries a member's contribution, then an open receivable or payable,
 * then the account of an earlier similar journal booking, and claims open items across the whole
 * import. choose replaces a proposal's account with one the user picks.
 */
#include "core/bank/bankimport.h"

#include "core/bank/bankreferences.h"
#include "core/bank/earlierbookings.h"
#include "core/bank/textmatch.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/yearend.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace bank {

namespace {

// describe and asOpenItem cut journal descriptions to this many characters.
constexpr int kDescriptionLength = 40;
constexpr int kContributionAccount = 701;

// Lowercase, the form textmatch::words gives, so namedMonths can test whole words; index 0 is
// January.
const QStringList kMonthNames = {
    QStringLiteral("januari"), QStringLiteral("februari"), QStringLiteral("maart"),
    QStringLiteral("april"),   QStringLiteral("mei"),      QStringLiteral("juni"),
    QStringLiteral("juli"),    QStringLiteral("augustus"), QStringLiteral("september"),
    QStringLiteral("oktober"), QStringLiteral("november"), QStringLiteral("december")};

// Keeps only letters and digits, upper-cased, so blanks or dashes typed in the BankGiro field do
// not stop a match with the entry's IBAN, which statement.h gives as capitals without blanks.
QString compactIban(const QString& text) {
    QString result;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            result += c.toUpper();
        }
    }
    return result;
}

struct Member {
    uint32_t record;
    QString name; // "Voornaam Naam"
    QStringList firstNameWords;
};

// The members by the IBAN in their BankGiro field; members sharing one (a family) in file order.
QHash<QString, std::vector<Member>> membersByIban(const DbfTable& members) {
    QHash<QString, std::vector<Member>> result;
    members.forEachStoredRecord([&](uint32_t record, const RecordView& row) {
        const QString iban = compactIban(row.asString(field::kBankGiro));
        // A member without an IBAN never enters the map and so is never proposed as a contributor.
        if (iban.isEmpty()) {
            return;
        }
        const QString firstName = row.asString(field::kVoornaam).trimmed();
        // Joining then trimming leaves no stray blank when either the first name or the last name
        // is empty.
        const QString name =
            QStringList{firstName, row.asString(field::kNaam).trimmed()}.join(u' ').trimmed();
        // The first-name words are kept so payingMember can tell members sharing one account apart
        // by the remittance.
        result[iban].push_back({record, name, textmatch::words(firstName)});
    });
    return result;
}

// Of members sharing an account, the one whose first name the payment names; else the first.
const Member& payingMember(const std::vector<Member>& candidates, const Entry& entry) {
    // namesIn is false for an empty word list, so a member without a first name is only ever
    // picked as the fallback.
    const QStringList remittance = textmatch::words(entry.remittance);
    for (const Member& member : candidates) {
        if (textmatch::namesIn(member.firstNameWords, remittance)) {
            return member;
        }
    }
    // candidates is never empty here, because membersByIban creates a list only by pushing a
    // member into it.
    return candidates.front();
}

struct OpenItem {
    uint32_t record;
    qint64 cents;
    QStringList words;
    QString description;
};

std::vector<OpenItem> openItemsOf(const DbfTable& items) {
    std::vector<OpenItem> result;
    items.forEachStoredRecord([&](uint32_t record, const RecordView& row) {
        const QString description = row.asString(field::kOmschrijving).trimmed();
        // The amount is turned into cents the same way as the statement's, so asOpenItem can
        // compare with entry.cents exactly. The words are split once here rather than for every
        // entry.
        result.push_back({record, centsOf(row.asFloat(field::kBedrag)),
                          textmatch::words(description), description});
    });
    return result;
}

QString describe(const QString& who, const Entry& entry) {
    // For example, who "J. de Vries" and remittance "contributie maart" give "J. de Vries
    // contributie maart", then cut to 40 characters.
    return textmatch::storable(QStringList{who, entry.remittance}.join(u' '), kDescriptionLength);
}

// The proposals of one import, worked out against the books as they are.
class Proposer {
public:
    // Members and both open-item lists are read once for the whole import; the journal is only
    // referenced until asEarlier needs it.
    Proposer(TDataModule1& data, int currentYear)
        : currentYear_(currentYear)
        , members_(membersByIban(data.ledentabel))
        , receivables_(openItemsOf(data.ontvangentabel))
        , payables_(openItemsOf(data.betalentabel))
        , journal_(data.journaaltabel) {}

    Proposal propose(const Entry& entry, int bankAccount) {
        Proposal proposal;
        proposal.entry = entry;
        proposal.bankAccount = bankAccount;
        proposal.description = describe(entry.counterpartyName, entry);
        // The short-circuit order sets the priority: a member's IBAN beats an open item, and an
        // open item beats an earlier booking. Each later step runs only when every earlier one
        // returned false.
        if (!(asContribution(proposal) || asOpenItem(proposal) || asEarlier(proposal))) {
            proposal.kind = ProposalKind::Unassigned;
        }
        // Only proposals with a kind start accepted; an Unassigned one waits for choose.
        proposal.accepted = proposal.kind != ProposalKind::Unassigned;
        return proposal;
    }

private:
    bool asContribution(Proposal& proposal) const {
        const Entry& entry = proposal.entry;
        const auto found = members_.constFind(entry.counterpartyIban);
        // Only incoming money from an IBAN found in some member's BankGiro field counts as a
        // contribution.
        if (!entry.credit || entry.counterpartyIban.isEmpty() || found == members_.constEnd()) {
            return false;
        }
        const Member& member = payingMember(*found, entry);
        proposal.kind = ProposalKind::Contribution;
        proposal.account = kContributionAccount;
        proposal.member = member.record;
        proposal.memberName = member.name;
        // The description names the member rather than the bank's counterparty name.
        proposal.description = describe(member.name, entry);
        for (const QDate month : namedMonths(entry.remittance, entry.bookingDate)) {
            // The year is relative to currentYear_ Y: 0 for Y−1, 1 for Y, 2 for Y+1, which are the
            // indexes monthsText uses. For example, a month in Y+1 gives (Y+1)−Y+1 = 2. Months
            // further off are dropped.
            const int year = month.year() - currentYear_ + 1;
            if (year >= 0 && year <= 2) {
                // The month is stored 0-based, so January is 0.
                proposal.months.push_back({year, month.month() - 1});
            }
        }
        return true;
    }

    bool asOpenItem(Proposal& proposal) {
        const Entry& entry = proposal.entry;
        // Credits settle receivables and debits settle payables; the lists are taken by reference,
        // and claims are recorded in usedItems_.
        std::vector<OpenItem>& items = entry.credit ? receivables_ : payables_;
        const QStringList name = textmatch::telling(entry.counterpartyName);
        for (const OpenItem& item : items) {
            // A match needs the exact amount, every telling word of the counterparty name in the
            // item's description, and an item not yet claimed in this direction. A name without a
            // telling word matches no item.
            if (item.cents == entry.cents && textmatch::namesIn(name, item.words) &&
                !usedItems_.count({entry.credit, item.record})) {
                // Claiming the item makes a second, identical payment fall to the next matching
                // item or to asEarlier.
                usedItems_.insert({entry.credit, item.record});
                proposal.kind =
                    entry.credit ? ProposalKind::SettleReceivable : ProposalKind::SettlePayable;
                proposal.account = entry.credit ? chart::kReceivables : chart::kPayables;
                proposal.openItem = item.record;
                // The open item's own description is reused, so the booking reads like the item it
                // settles.
                proposal.description = textmatch::storable(item.description, kDescriptionLength);
                return true;
            }
        }
        return false;
    }

    // The journal is read for this only when an entry gets this far.
    bool asEarlier(Proposal& proposal) {
        const Entry& entry = proposal.entry;
        const QStringList name = textmatch::telling(entry.counterpartyName);
        // Without a telling word nothing can match, so the journal is not indexed for this entry.
        if (name.isEmpty()) {
            return false;
        }
        // The index is built on first need and then reused for every later entry of the import.
        if (!earlier_) {
            earlier_.emplace(journal_);
        }
        const std::optional<int> account =
            earlier_->accountFor(name, entry.credit, proposal.bankAccount);
        if (!account) {
            return false;
        }
        proposal.kind = ProposalKind::LikeEarlier;
        proposal.account = *account;
        return true;
    }

    int currentYear_;
    QHash<QString, std::vector<Member>> members_;
    std::vector<OpenItem> receivables_;
    std::vector<OpenItem> payables_;
    const DbfTable& journal_;
    std::optional<EarlierBookings> earlier_;
    // Claims are keyed by direction as well as record number, because receivables and payables
    // come from separate tables whose record numbers can coincide.
    std::set<std::pair<bool, uint32_t>> usedItems_;
};

// plan calls this for every statement before proposing anything, so a single unknown IBAN aborts
// the whole import.
int requireBankAccount(const Statement& statement, const BankIbans& ibans) {
    const std::optional<int> account = accountOf(ibans, statement.iban);
    if (!account) {
        throw DataError(
            QStringLiteral("Het afschrift %1 is van rekening %2, maar die IBAN hoort bij geen "
                           "van Bank 1 tot en met Bank 5. Vul hem in bij Instellingen (kiwo "
                           "settings: iban.101 tot en met iban.105); er is niets ingelezen.")
                .arg(statement.fileName, statement.iban));
    }
    return *account;
}

// Keeps one balance per bank account. A statement replaces the stored one when its closing date is
// the same or later, so on equal dates the later statement in the list wins.
void keepLatestBalance(std::vector<StatementBalance>& balances, const Statement& statement,
                       int bankAccount) {
    for (StatementBalance& balance : balances) {
        if (balance.bankAccount == bankAccount) {
            if (statement.closingDate >= balance.closingDate) {
                balance = {bankAccount, statement.closingCents, statement.closingDate};
            }
            return;
        }
    }
    balances.push_back({bankAccount, statement.closingCents, statement.closingDate});
}

} // namespace

// Unassigned breaks out of the switch to the final return, which also covers any value the switch
// does not list.
QString kindText(ProposalKind kind) {
    switch (kind) {
    case ProposalKind::Contribution:
        return QStringLiteral("Contributie");
    case ProposalKind::SettleReceivable:
        return QStringLiteral("Te ontvangen");
    case ProposalKind::SettlePayable:
        return QStringLiteral("Te betalen");
    case ProposalKind::LikeEarlier:
        return QStringLiteral("Als eerder");
    case ProposalKind::Chosen:
        return QStringLiteral("Gekozen");
    case ProposalKind::Unassigned:
        break;
    }
    return QStringLiteral("Niet toegewezen");
}

// mark.year must lie in 0..2 and mark.month in 0..11, the ranges asContribution produces; for
// example, {2, 0} gives "jan volgend jaar".
QString monthsText(const std::vector<MonthMark>& months) {
    static const QStringList years = {QStringLiteral("vorig jaar"), QStringLiteral("huidig jaar"),
                                      QStringLiteral("volgend jaar")};
    static const QStringList shortMonths = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mrt"), QStringLiteral("apr"),
        QStringLiteral("mei"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dec")};
    QStringList marks;
    for (const MonthMark& mark : months) {
        marks << shortMonths[mark.month] + QLatin1Char(' ') + years[mark.year];
    }
    return marks.join(QStringLiteral(", "));
}

bool Proposal::sure() const {
    return kind == ProposalKind::Contribution || kind == ProposalKind::SettleReceivable ||
           kind == ProposalKind::SettlePayable;
}

// A credit moves money from the chosen account into the bank; a debit moves it from the bank to
// the chosen account.
int Proposal::fromAccount() const {
    return entry.credit ? account : bankAccount;
}

int Proposal::toAccount() const {
    return entry.credit ? bankAccount : account;
}

// Tracks two dates over the journal: the latest ordinary booking, and the latest row whose trimmed
// description equals the year-end opening text.
int currentContributionYear(const TDataModule1& data, QDate today) {
    QDate latestBooking;
    QDate latestOpening;
    const DbfTable& journal = data.journaaltabel;
    const int descriptionField = journal.fieldIndex(field::kOmschrijving);
    const QByteArray openingText = yearend::kOpeningDescription.toLatin1();
    journal.forEachStoredRecord([&](const RecordView& row) {
        const QDate date = row.asDate(field::kDatum);
        // The raw field bytes are compared with the opening text encoded as Latin-1.
        const bool opening = row.rawText(descriptionField).trimmed() == openingText;
        QDate& latest = opening ? latestOpening : latestBooking;
        if (date.isValid() && (!latest.isValid() || date > latest)) {
            latest = date;
        }
    });
    // An ordinary booking later than the last opening decides the year by its own date.
    if (latestBooking.isValid() && (!latestOpening.isValid() || latestBooking > latestOpening)) {
        return latestBooking.year();
    }
    // A closing dated late in a year opens the next one; one dated early opens its own.
    if (latestOpening.isValid()) {
        // An opening dated in December plus six months lands in the next year; one dated in
        // January stays in its own year.
        return latestOpening.addMonths(6).year();
    }
    // With no valid date in the journal, the year falls back to today's.
    return today.year();
}

std::vector<QDate> namedMonths(const QString& remittance, QDate bookingDate) {
    const QStringList words = textmatch::words(remittance);
    std::vector<QDate> months;
    for (int month = 1; month <= 12; ++month) {
        // Only whole words count, so "mei" inside a longer word does not mark May.
        if (!words.contains(kMonthNames[month - 1])) {
            continue;
        }
        // The year that puts the month nearest the booking date: "januari" paid in December is
        // the next January.
        QDate best;
        // Each candidate year is compared by the 15th of the month against the booking date. For
        // "januari" booked on 20 December of year Y, January 15 of Y+1 is 26 days away and of Y
        // about 339, so Y+1 wins. The strict < keeps the earlier year on a tie.
        for (int year = bookingDate.year() - 1; year <= bookingDate.year() + 1; ++year) {
            const QDate candidate(year, month, 1);
            const QDate middle = candidate.addDays(14);
            if (!best.isValid() || std::abs(middle.daysTo(bookingDate)) <
                                       std::abs(best.addDays(14).daysTo(bookingDate))) {
                best = candidate;
            }
        }
        months.push_back(best);
    }
    // When no month is named, the booking's own month is used.
    if (months.empty()) {
        months.push_back(QDate(bookingDate.year(), bookingDate.month(), 1));
    }
    // Months are collected in calendar-month order, so sorting puts a next-year January after a
    // December.
    std::sort(months.begin(), months.end());
    return months;
}

// Every statement is mapped to a bank account first, so an unknown IBAN throws before any journal
// scan or proposal.
ImportPlan plan(TDataModule1& data, const std::vector<Statement>& statements,
                const BankIbans& ibans, QDate today) {
    ImportPlan result;
    std::vector<int> bankAccounts;
    for (const Statement& statement : statements) {
        bankAccounts.push_back(requireBankAccount(statement, ibans));
    }
    result.currentYear = currentContributionYear(data, today);
    BankReferences references(data.dataDirectory(), false);
    Proposer proposer(data, result.currentYear);
    std::set<QString> seen; // an entry in two overlapping files is proposed once
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const Statement& statement = statements[i];
        const int bankAccount = bankAccounts[i];
        keepLatestBalance(result.balances, statement, bankAccount);
        for (const Entry& entry : statement.entries) {
            // The bank account prefix keeps the same entry key on two different accounts apart.
            const QString key = QString::number(bankAccount) + BankReferences::keyOf(entry);
            if (!seen.insert(key).second) {
                continue;
            }
            // An entry already in the journal is only counted, not proposed again.
            if (references.isBooked(bankAccount, entry, data.journaaltabel)) {
                ++result.alreadyBooked;
                continue;
            }
            result.proposals.push_back(proposer.propose(entry, bankAccount));
        }
    }
    return result;
}

// Every detail account except the bank itself and the two open-item accounts, in ascending order.
std::vector<int> choosableAccounts(int bankAccount) {
    std::vector<int> accounts;
    for (const int account : chart::detailAccounts()) {
        if (account != bankAccount && account != chart::kPayables &&
            account != chart::kReceivables) {
            accounts.push_back(account);
        }
    }
    std::sort(accounts.begin(), accounts.end());
    return accounts;
}

void choose(Proposal& proposal, int account) {
    const std::vector<int> allowed = choosableAccounts(proposal.bankAccount);
    // Account 0 is always allowed and means clearing the choice back to Unassigned.
    if (account != 0 && std::find(allowed.begin(), allowed.end(), account) == allowed.end()) {
        throw DataError(QStringLiteral("Op rekening %1 kan een regel van het afschrift niet "
                                       "worden geboekt; kies een andere rekening.")
                            .arg(account));
    }
    proposal.account = account;
    proposal.kind = account == 0 ? ProposalKind::Unassigned : ProposalKind::Chosen;
    // The member, months and open-item fields are dropped so a Chosen proposal carries nothing
    // from its earlier kind.
    proposal.member.reset();
    proposal.memberName.clear();
    proposal.months.clear();
    proposal.openItem.reset();
    proposal.accepted = account != 0;
}

} // namespace bank
