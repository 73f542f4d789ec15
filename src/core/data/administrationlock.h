#pragma once

#include <QString>
#include <memory>

// Makes one program the only writer of an administration: a lock file in the data directory
// held with flock for as long as this object lives. The lock goes with the process, so a crash
// never leaves it behind.
class AdministrationLock {
public:
    static constexpr const char* kFileName = "kiwo.lock";

    // Takes the lock, or throws DataError naming the directory when another program holds it.
    static std::unique_ptr<AdministrationLock> take(const QString& directory);
    // Takes the lock when it is free; null when another program holds it.
    static std::unique_ptr<AdministrationLock> tryTake(const QString& directory);

    ~AdministrationLock();
    AdministrationLock(const AdministrationLock&) = delete;
    AdministrationLock& operator=(const AdministrationLock&) = delete;

private:
    explicit AdministrationLock(int fd)
        : fd_(fd) {}

    int fd_;
};
