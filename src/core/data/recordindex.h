#pragma once

#include "core/data/dbfformat.h"
#include "core/data/recordstore.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// An index over one field, kept in memory: the numbers of the live records in key order.
// Text keys compare without regard to case; equal keys keep physical order. The order is built
// from the records when it is first needed, so opening a table costs nothing for indexes that
// a run never uses; until then, changes to the records need no upkeep.
class RecordIndex {
public:
    RecordIndex(QString name, const dbf::FieldLayout& field);

    const QString& name() const { return name_; }
    const dbf::FieldLayout& field() const { return field_; }
    const std::vector<uint32_t>& order(const RecordStore& store) const;

    // Forgets the order; the next use builds it from the records again.
    void invalidate();
    bool isBuilt() const { return built_; }
    // Keep a built order up to date with one record added or removed.
    void insert(const RecordStore& store, uint32_t record);
    void remove(uint32_t record);

    // The first record whose key equals the given one.
    std::optional<uint32_t> findNumber(const RecordStore& store, double key) const;
    std::optional<uint32_t> findText(const RecordStore& store, const QByteArray& key) const;

private:
    void build(const RecordStore& store) const;
    bool isNumeric() const;
    int compareRecords(const RecordStore& store, uint32_t a, uint32_t b) const;

    QString name_;
    dbf::FieldLayout field_;
    mutable std::vector<uint32_t> order_;
    mutable bool built_ = false;
};
