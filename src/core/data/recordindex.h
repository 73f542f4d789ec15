#pragma once

#include "core/data/dbfformat.h"
#include "core/data/recordstore.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// An index over one field, kept in memory: the numbers of the live records in key order.
// Text keys compare without regard to case; equal keys keep physical order.
class RecordIndex {
public:
    RecordIndex(QString name, const dbf::FieldLayout& field);

    const QString& name() const { return name_; }
    const dbf::FieldLayout& field() const { return field_; }
    const std::vector<uint32_t>& order() const { return order_; }

    void rebuild(const RecordStore& store);
    void insert(const RecordStore& store, uint32_t record);
    void remove(uint32_t record);

    // The first record whose key equals the given one.
    std::optional<uint32_t> findNumber(const RecordStore& store, double key) const;
    std::optional<uint32_t> findText(const RecordStore& store, const QByteArray& key) const;

private:
    bool isNumeric() const;
    int compareRecords(const RecordStore& store, uint32_t a, uint32_t b) const;

    QString name_;
    dbf::FieldLayout field_;
    std::vector<uint32_t> order_;
};
