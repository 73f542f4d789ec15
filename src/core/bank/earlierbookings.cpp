/*
 * Builds a word index of earlier payment descriptions from the journal and answers which account a
 * new payment from a named counterparty would go to. The constructor walks every stored journal
 * record once. It keeps each booking with exactly one side in the banks or cash group and the
 * other side a detail account other than payables or receivables, and passes it to add. add folds
 * repeats of the same raw description and direction into one Description and indexes new ones by
 * each distinct word. accountFor uses that index.
 */
#include "core/bank/earlierbookings.h"

#include "core/bank/textmatch.h"
#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"

#include <algorithm>

namespace bank {

namespace {

// True when the account is a member of the chart's banks group or its cash group.
bool isMoneyAccount(int account) {
    for (const int total : {chart::kBanks, chart::kCash}) {
        const std::vector<int>& members = chart::group(total).members;
        if (std::find(members.begin(), members.end(), account) != members.end()) {
            return true;
        }
    }
    return false;
}

} // namespace

EarlierBookings::EarlierBookings(const DbfTable& journal) {
    const int fromField = journal.fieldIndex(field::kVanrekening);
    const int toField = journal.fieldIndex(field::kNaarrekening);
    const int descriptionField = journal.fieldIndex(field::kOmschrijving);
    int row = 0;
    journal.forEachStoredRecord([&](const RecordView& record) {
        // row counts stored records from 1 in iteration order, so a larger row is a later booking;
        // accountFor relies on this to prefer the latest.
        ++row;
        const int from = int(record.floatAt(fromField));
        const int to = int(record.floatAt(toField));
        // A transfer between two money accounts sets both flags false and is skipped, as is a
        // booking with no money side at all.
        const bool moneyIn = isMoneyAccount(to) && !isMoneyAccount(from);
        const bool moneyOut = isMoneyAccount(from) && !isMoneyAccount(to);
        // For money in, the other side is the source account; for money out, it is the
        // destination.
        const int other = moneyIn ? from : to;
        if ((moneyIn || moneyOut) && other != chart::kPayables && other != chart::kReceivables &&
            chart::isDetailAccount(other)) {
            add(record, record.rawText(descriptionField).toByteArray(), moneyIn, other, row);
        }
    });
}

void EarlierBookings::add(const RecordView& record, const QByteArray& raw, bool moneyIn,
                          int account, int row) {
    // The key is the raw description bytes plus the direction, so one text booked both in and out
    // gives two Descriptions, and texts differing in any byte stay apart.
    const auto known = byText_.constFind({raw, moneyIn});
    if (known != byText_.constEnd()) {
        // Journal order makes each later repeat overwrite, so the Description ends with the
        // account and row of the last booking of that text.
        descriptions_[std::size_t(*known)].account = account;
        descriptions_[std::size_t(*known)].lastRow = row;
        return;
    }
    const int id = int(descriptions_.size());
    QStringList words = textmatch::words(record.asString(field::kOmschrijving));
    // Removing duplicate words keeps an id from being pushed twice onto one word's list.
    words.removeDuplicates();
    for (const QString& word : words) {
        byWord_[word].push_back(id);
    }
    descriptions_.push_back({std::move(words), moneyIn, account, row});
    byText_.insert({raw, moneyIn}, id);
}

std::optional<int> EarlierBookings::accountFor(const QStringList& tellingWords, bool moneyIn,
                                               int bankAccount) const {
    if (tellingWords.isEmpty()) {
        return std::nullopt;
    }
    // Only descriptions holding the first word can hold them all.
    const auto candidates = byWord_.constFind(tellingWords.first());
    if (candidates == byWord_.constEnd()) {
        return std::nullopt;
    }
    const Description* latest = nullptr;
    // Of the candidates in the asked direction, the one with the highest lastRow whose words hold
    // every telling word wins; the row test runs before namesIn, so older candidates skip the word
    // comparison.
    for (const int id : *candidates) {
        const Description& description = descriptions_[std::size_t(id)];
        if (description.moneyIn == moneyIn && description.account != bankAccount &&
            (!latest || description.lastRow > latest->lastRow) &&
            textmatch::namesIn(tellingWords, description.words)) {
            latest = &description;
        }
    }
    return latest ? std::optional<int>(latest->account) : std::nullopt;
}

} // namespace bank
