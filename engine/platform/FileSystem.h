#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kest3 {

class IFile {
public:
    virtual ~IFile() = default;
    virtual uint32_t IsOpen() = 0;               // mode flags (1 | 2 read | 4 read-write), 0 if not open
    virtual const std::string& GetName() = 0;
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t bytes) = 0;
    virtual int64_t Tell() = 0;
    virtual void Seek(int64_t position) = 0;
    virtual int64_t GetSize() = 0;
    virtual int64_t GetTime() { return 0; }      // last write, seconds since 1 January 1601
    virtual std::unique_ptr<IFile> Reopen() = 0;
    // Writes buffered data now; false when any write to this file has failed since it was opened
    // (after a failure every later Write returns 0).
    virtual bool Flush() { return true; }
};

struct DirectoryEntry {
    uint8_t isDirectory = 0;
    std::string name;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Mode "r..." reads, "w..." opens read-write without truncating (creating the file if needed).
    virtual std::unique_ptr<IFile> Open(const std::string& path, const char* mode) = 0;
    virtual bool HasOverride(const std::string&) { return false; }
    virtual bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) { return false; }
};

// The process-wide file system. Paths are relative to the working directory and resolve without
// regard to ASCII case ("Data/lang.txt" finds "data/LANG.TXT"); "\" works as a separator.
IFileSystem& GetFileSystem();

bool FileExists(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing (64-bit: files above 2 GiB are sized right)
// Reads exactly `bytes` at `offset`; false when the file is missing or shorter (the unread tail is zeroed).
bool ReadFilePart(const std::string& path, void* buffer, uint32_t bytes, int64_t offset);

} // namespace Kest3
