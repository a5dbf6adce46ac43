#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/FileSystem.h"

namespace Kest3 {

// A data file with a 4096-byte buffer in front of the system handle, so the parsers' many small reads
// do not each become a system call. The logical position is kept apart from the system file pointer
// while data sits in the buffer. Not synchronised: one thread uses a file at a time.
class File : public IFile {
public:
    static constexpr uint32_t kModeBase = 1;
    static constexpr uint32_t kModeRead = 2;
    static constexpr uint32_t kModeReadWrite = 4;
    static constexpr uint32_t kBufferSize = 4096;
    // Reads and writes that bypass the buffer go to the system in pieces of at most this size.
    static constexpr uint32_t kMaxDirectChunk = 16u * 1024u * 1024u;

    // Takes ownership of `fd` (-1 for a file that is not open).
    File(std::string path, uint32_t modeFlags, int fd);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    uint32_t IsOpen() override;
    const std::string& GetName() override;
    uint32_t Read(void* buffer, uint32_t bytes) override;
    uint32_t Write(const void* buffer, uint32_t bytes) override;
    int64_t Tell() override;
    void Seek(int64_t position) override;
    int64_t GetSize() override;
    int64_t GetTime() override;
    std::unique_ptr<IFile> Reopen() override;
    bool Flush() override;

private:
    bool flushPending();
    void dropReadAhead();
    void moveSystemPointer(int64_t position);
    uint32_t readDirect(uint8_t* destination, uint32_t bytes);

    std::string path_;
    uint32_t modeFlags_;
    int fd_;
    uint32_t readFill_ = 0;    // bytes of buffer_ holding read-ahead data
    uint32_t readOffset_ = 0;  // read-ahead bytes already handed out
    uint32_t writeFill_ = 0;   // bytes of buffer_ waiting to be written
    int64_t position_ = 0;     // what the caller sees; the system pointer differs while buffering
    bool writeFailed_ = false;
    std::array<uint8_t, kBufferSize> buffer_;
};

// The process-wide file system: opens files and lists folders, finding paths without regard to ASCII
// case. Stateless apart from the case resolver's cache, which has its own lock, so any thread may use it.
class FileSystem : public IFileSystem {
public:
    std::unique_ptr<IFile> Open(const std::string& path, const char* mode) override;
    bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) override;
};

} // namespace Kest3
