#pragma once

#include <QString>
#include <cstdint>

// A dBase III memo file: 512-byte blocks, block 0 holding the next free block number, each
// memo a run of blocks ending in two 0x1A bytes. New texts are always appended.
class MemoFile {
public:
    MemoFile() = default;
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;
    ~MemoFile();

    static constexpr int kBlockSize = 512;

    static void create(const QString& path);

    void open(const QString& path, bool writable);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // The text stored from the given block; empty for block 0. Throws DataError for a block
    // outside the file.
    QString read(uint32_t block) const;
    // Stores the text and returns its first block.
    uint32_t append(const QString& text);
    void sync();

private:
    int fd_ = -1;
    QString path_;
};
