/*
 * Keeps, for one field of a record store, the numbers of its live records sorted by the field's
 * key. order() builds that order on first use, insert() and remove() keep it current, and
 * invalidate() drops it. Numeric and Float fields compare as parsed numbers; all other fields
 * compare byte by byte after cp1252 case folding. Equal keys fall back to the record number, so
 * the order is total. findNumber() and findText() binary-search this same order, building it first
 * when needed.
 */
#include "core/data/recordindex.h"

#include "core/data/cp1252.h"

#include <algorithm>

namespace {

// Compares exactly `length` bytes, with no stop at a zero byte, after folding each one through
// cp1252::foldCase. Two keys that differ only in case give 0.
int compareFolded(const char* a, const char* b, int length) {
    for (int i = 0; i < length; ++i) {
        unsigned char x = cp1252::foldCase(static_cast<unsigned char>(a[i]));
        unsigned char y = cp1252::foldCase(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

RecordIndex::RecordIndex(QString name, const dbf::FieldLayout& field)
    : name_(std::move(name))
    , field_(field) {
}

bool RecordIndex::isNumeric() const {
    return field_.def.type == dbf::FieldType::Numeric || field_.def.type == dbf::FieldType::Float;
}

int RecordIndex::compareRecords(const RecordStore& store, uint32_t a, uint32_t b) const {
    const char* x = store.record(a) + field_.offset;
    const char* y = store.record(b) + field_.offset;
    int result = 0;
    if (isNumeric()) {
        double u = dbf::parseNumber(x, field_.def.length);
        double v = dbf::parseNumber(y, field_.def.length);
        result = u < v ? -1 : (u > v ? 1 : 0);
    } else {
        result = compareFolded(x, y, field_.def.length);
    }
    // Equal keys are ordered by record number, so records 7 and 3 with the same name sort as 3
    // then 7. This is physical order, and no two distinct records ever compare equal.
    if (result == 0) {
        result = a < b ? -1 : (a > b ? 1 : 0);
    }
    return result;
}

const std::vector<uint32_t>& RecordIndex::order(const RecordStore& store) const {
    if (!built_) {
        build(store);
    }
    return order_;
}

void RecordIndex::invalidate() {
    order_ = {};
    built_ = false;
}

void RecordIndex::build(const RecordStore& store) const {
    order_.clear();
    order_.reserve(store.count());
    // Deleted records, whose first byte is '*', are left out, so the order holds live records
    // only.
    for (uint32_t record = 0; record < store.count(); ++record) {
        if (!store.isDeleted(record)) {
            order_.push_back(record);
        }
    }
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return compareRecords(store, a, b) < 0; });
    built_ = true;
}

void RecordIndex::insert(const RecordStore& store, uint32_t record) {
    // Before the first build there is nothing to keep up, because the build reads every record as
    // it stands at that moment.
    if (!built_) {
        return;
    }
    // lower_bound uses the full comparison, including the tie on record number, so it finds the
    // one place that keeps the order sorted.
    auto at = std::lower_bound(order_.begin(), order_.end(), record, [&](uint32_t a, uint32_t b) {
        return compareRecords(store, a, b) < 0;
    });
    order_.insert(at, record);
}

void RecordIndex::remove(uint32_t record) {
    if (!built_) {
        return;
    }
    // The order is sorted by key, not by record number, so finding a number takes a linear scan.
    auto at = std::find(order_.begin(), order_.end(), record);
    if (at != order_.end()) {
        order_.erase(at);
    }
}

std::optional<uint32_t> RecordIndex::findNumber(const RecordStore& store, double key) const {
    const std::vector<uint32_t>& keys = order(store);
    // Finds the first record whose parsed key is not below `key`. Because ties are broken by
    // record number, that is the lowest-numbered record among equal keys.
    auto at = std::lower_bound(keys.begin(), keys.end(), key, [&](uint32_t record, double k) {
        return dbf::parseNumber(store.record(record) + field_.offset, field_.def.length) < k;
    });
    if (at == keys.end() ||
        dbf::parseNumber(store.record(*at) + field_.offset, field_.def.length) != key) {
        return std::nullopt;
    }
    return *at;
}

std::optional<uint32_t> RecordIndex::findText(const RecordStore& store,
                                              const QByteArray& key) const {
    // The key is padded with blanks, or cut, to the field length, because compareFolded reads
    // exactly that many bytes. For example, "jan" in a 5-byte field becomes "jan  ".
    QByteArray padded = key.leftJustified(field_.def.length, ' ', true);
    const std::vector<uint32_t>& keys = order(store);
    auto at = std::lower_bound(keys.begin(), keys.end(), padded,
                               [&](uint32_t record, const QByteArray& k) {
                                   return compareFolded(store.record(record) + field_.offset,
                                                        k.constData(), field_.def.length) < 0;
                               });
    if (at == keys.end() || compareFolded(store.record(*at) + field_.offset, padded.constData(),
                                          field_.def.length) != 0) {
        return std::nullopt;
    }
    return *at;
}
