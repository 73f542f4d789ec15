#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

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
        if (static_cast<size_t>(count_ + 1) * recordLength_ > capacityBytes_) {
            reserve(count_ < 32 ? 64 : count_ * 2);
        }
        return record(count_++);
    }

    void truncate(uint32_t count) { count_ = count < count_ ? count : count_; }

    void swap(RecordStore& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
        std::swap(capacityBytes_, other.capacityBytes_);
        std::swap(recordLength_, other.recordLength_);
    }

private:
    // Capacity is kept in bytes: the same buffer serves tables of other record lengths.
    void reserve(uint32_t records) {
        const size_t bytes = static_cast<size_t>(records) * recordLength_;
        if (bytes <= capacityBytes_ && data_) {
            return;
        }
        void* grown = std::realloc(data_, bytes ? bytes : 1);
        if (!grown) {
            throw std::bad_alloc();
        }
        data_ = static_cast<char*>(grown);
        capacityBytes_ = bytes ? bytes : 1;
    }

    char* data_ = nullptr;
    uint32_t count_ = 0;
    size_t capacityBytes_ = 0;
    int recordLength_ = 1;
};
