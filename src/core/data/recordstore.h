#pragma once

#include <cstddef>
#include <cstdint>

// The records of an open table, as they stand in the file. An opened table's records are the
// file's own pages, mapped copy-on-write: opening costs the same for ten rows as for a million,
// a walk reads the page cache without copying it, and a change made here stays private until
// the table layer writes it to the file. Rows appended after the mapped ones go into spare
// address space behind them, so the records stay one array; when that runs out they move to
// memory of their own.
class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() { release(); }

    // `count` records of `recordLength` bytes in memory of their own, contents unset.
    void reset(int recordLength, uint32_t count);
    // The `count` records that start `headerLength` bytes into the open file `fd`, which must
    // hold them all. Throws std::bad_alloc when the address space cannot be had.
    void map(int fd, int headerLength, int recordLength, uint32_t count);

    char* data() { return data_; }
    const char* record(uint32_t index) const {
        return data_ + static_cast<size_t>(index) * recordLength_;
    }
    char* record(uint32_t index) { return data_ + static_cast<size_t>(index) * recordLength_; }
    uint32_t count() const { return count_; }
    int recordLength() const { return recordLength_; }
    bool isDeleted(uint32_t index) const { return *record(index) == '*'; }

    char* appendRecord() {
        if (static_cast<size_t>(count_ + 1) * recordLength_ > capacityBytes_) {
            grow(count_ < 32 ? 64 : count_ * 2);
        }
        return record(count_++);
    }

    void truncate(uint32_t count) { count_ = count < count_ ? count : count_; }

    void swap(RecordStore& other) noexcept;

private:
    // Room for `records` records in memory of the store's own, keeping the present ones.
    void grow(uint32_t records);
    void release();

    char* data_ = nullptr;
    uint32_t count_ = 0;
    size_t capacityBytes_ = 0; // in bytes: the same buffer serves tables of other lengths
    int recordLength_ = 1;
    void* mapping_ = nullptr; // the mapped region, when the records are the file's pages
    size_t mappingBytes_ = 0;
};
