#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class DbfTable;
class RecordView;

namespace bank {

// The accounts of the journal's earlier payments, found by the words of their description: the
// bookings between a bank or cash account and another account (not an open-item account). A
// description that recurs counts once, with the account of its latest booking, so a long
// journal of much the same payments stays a short list.
class EarlierBookings {
public:
    explicit EarlierBookings(const DbfTable& journal);

    // The account of the latest booking in that direction whose description holds every one of
    // the words, booked against another bank or cash account than `bankAccount`.
    std::optional<int> accountFor(const QStringList& tellingWords, bool moneyIn,
                                  int bankAccount) const;

private:
    struct Description {
        QStringList words;
        bool moneyIn;
        int account;
        int lastRow;
    };
    // Counts the record's booking; its description is split into words when first seen.
    void add(const RecordView& record, const QByteArray& raw, bool moneyIn, int account, int row);

    std::vector<Description> descriptions_;
    QHash<std::pair<QByteArray, bool>, int> byText_;
    QHash<QString, std::vector<int>> byWord_;
};

} // namespace bank
