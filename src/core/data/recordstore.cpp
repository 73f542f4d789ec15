/*
 * Holds fixed-length records in one contiguous array, either in a private mapping of the table
 * file or in malloc'd memory. map() reserves address space larger than the file and lays the
 * file's pages over its start. grow() moves the records into heap memory once appends outrun that
 * space, and release() undoes whichever of the two is held. mapping_ tells the two states apart,
 * and data_ points at record 0, which lies past the header in the mapped case.
 */
#include "core/data/recordstore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// With 4096-byte pages, 5000 bytes round up to 8192.
size_t roundUpToPage(size_t bytes) {
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Address space kept free behind the mapped records for rows appended while the table is open.
constexpr size_t kMinimumSpareBytes = size_t(1) << 20;

} // namespace

void RecordStore::reset(int recordLength, uint32_t count) {
    if (mapping_) {
        release();
    }
    recordLength_ = recordLength;
    count_ = 0;
    grow(count);
    count_ = count;
}

void RecordStore::map(int fd, int headerLength, int recordLength, uint32_t count) {
    release();
    recordLength_ = recordLength;
    const size_t used = static_cast<size_t>(headerLength) + size_t(count) * recordLength;
    // The spare room is half the used size, but at least 1 MiB. Example: a 321-byte header and
    // 1000 rows of 100 bytes give 100321 used and 1048576 spare, so the region is 1150976 bytes
    // with 4096-byte pages.
    const size_t region = roundUpToPage(used + std::max(used / 2, kMinimumSpareBytes));
    // An anonymous mapping with MAP_NORESERVE only claims address space; the file is laid over its
    // start in the next step.
    void* base = ::mmap(nullptr, region, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // The file's pages over the start of the region; every page holds at least one byte of
    // the file, so none of them lies wholly beyond its end.
    if (::mmap(base, roundUpToPage(used), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
        MAP_FAILED) {
        ::munmap(base, region);
        throw std::bad_alloc();
    }
    mapping_ = base;
    mappingBytes_ = region;
    data_ = static_cast<char*>(base) + headerLength;
    capacityBytes_ = region - static_cast<size_t>(headerLength);
    count_ = count;
}

void RecordStore::grow(uint32_t records) {
    const size_t bytes = static_cast<size_t>(records) * recordLength_;
    // A buffer that is already big enough is kept, even one left from a table with another record
    // length.
    if (bytes <= capacityBytes_ && data_) {
        return;
    }
    if (mapping_) {
        // On leaving the mapping, the present records are copied into heap memory and the whole
        // region, header included, is unmapped, so the records no longer share pages with the
        // file.
        auto* own = static_cast<char*>(std::malloc(bytes ? bytes : 1));
        if (!own) {
            throw std::bad_alloc();
        }
        std::memcpy(own, data_, static_cast<size_t>(count_) * recordLength_);
        ::munmap(mapping_, mappingBytes_);
        mapping_ = nullptr;
        mappingBytes_ = 0;
        data_ = own;
        capacityBytes_ = bytes ? bytes : 1;
        return;
    }
    // A request for zero records still asks for one byte, so data_ is never null after grow().
    void* grown = std::realloc(data_, bytes ? bytes : 1);
    if (!grown) {
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(grown);
    capacityBytes_ = bytes ? bytes : 1;
}

void RecordStore::release() {
    if (mapping_) {
        ::munmap(mapping_, mappingBytes_);
    } else {
        std::free(data_);
    }
    mapping_ = nullptr;
    mappingBytes_ = 0;
    data_ = nullptr;
    capacityBytes_ = 0;
    count_ = 0;
}

// Every member is exchanged, the mapping included, so each store later releases exactly what it
// then holds.
void RecordStore::swap(RecordStore& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    std::swap(capacityBytes_, other.capacityBytes_);
    std::swap(recordLength_, other.recordLength_);
    std::swap(mapping_, other.mapping_);
    std::swap(mappingBytes_, other.mappingBytes_);
}
