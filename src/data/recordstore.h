/*
 * Keeps fixed-length records back to back in one buffer grown with realloc, so record i starts i
 * times recordLength bytes in. reset sets the record length and makes room for the given count.
 * appendRecord grows the room as needed and hands out the next slot, and truncate can only lower
 * the count. The buffer is freed on destruction and copying is disabled, so one store owns it.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// The records of an open table, held in memory as they stand in the file.
class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() { std::free(data_); }

    void reset(int recordLength, uint32_t count) {
        recordLength_ = recordLength;
        count_ = 0;
        reserve(count);
        count_ = count;
    }

    char* data() { return data_; }
    const char* record(uint32_t index) const {
        return data_ + static_cast<size_t>(index) * recordLength_;
    }
    char* record(uint32_t index) { return data_ + static_cast<size_t>(index) * recordLength_; }
    uint32_t count() const { return count_; }
    int recordLength() const { return recordLength_; }
    bool isDeleted(uint32_t index) const { return *record(index) == '*'; }

    char* appendRecord() {
        if (count_ == capacity_) {
            // From zero capacity the first append makes room for 64 records; after that the room
            // doubles, from 64 to 128 to 256.
            reserve(capacity_ < 64 ? 64 : capacity_ * 2);
        }
        return record(count_++);
    }

    void truncate(uint32_t count) { count_ = count < count_ ? count : count_; }

private:
    void reserve(uint32_t capacity) {
        if (capacity <= capacity_ && data_) {
            return;
        }
        size_t bytes = static_cast<size_t>(capacity) * recordLength_;
        void* grown = std::realloc(data_, bytes ? bytes : 1);
        if (!grown) {
            throw std::bad_alloc();
        }
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }

    char* data_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    int recordLength_ = 1;
};
