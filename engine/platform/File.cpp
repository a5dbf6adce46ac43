#include "engine/platform/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kest3 {
namespace {

// Windows stamps files in seconds since 1 January 1601; callers compare these values.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// One read call, retried when a signal interrupts it; -1 on error.
ssize_t readOnce(int fd, void* destination, size_t bytes) {
    for (;;) {
        ssize_t got = ::read(fd, destination, bytes);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Writes everything unless the system refuses; returns the bytes that reached the file.
size_t writeAll(int fd, const uint8_t* source, size_t bytes) {
    size_t done = 0;
    while (done < bytes) {
        size_t piece = std::min<size_t>(bytes - done, File::kMaxDirectChunk);
        ssize_t put = ::write(fd, source + done, piece);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    return done;
}

} // namespace

File::File(std::string path, uint32_t modeFlags, int fd)
    : path_(std::move(path)), modeFlags_(modeFlags), fd_(fd) {}

File::~File() {
    flushPending();
    if (fd_ >= 0) ::close(fd_);
}

uint32_t File::IsOpen() {
    return fd_ >= 0 ? modeFlags_ : 0;
}

const std::string& File::GetName() {
    return path_;
}

void File::moveSystemPointer(int64_t position) {
    if (fd_ >= 0) ::lseek(fd_, static_cast<off_t>(position), SEEK_SET);
}

void File::dropReadAhead() {
    if (readFill_ == 0) return;
    // The system pointer stands at the end of the read-ahead block, past what the caller has seen.
    moveSystemPointer(position_);
    readFill_ = 0;
    readOffset_ = 0;
}

bool File::flushPending() {
    if (writeFill_ == 0) return true;
    size_t put = fd_ >= 0 ? writeAll(fd_, buffer_.data(), writeFill_) : 0;
    if (put != writeFill_) {
        writeFailed_ = true;
        // Partly written: put the system pointer back where the caller's position says.
        moveSystemPointer(position_);
    }
    writeFill_ = 0;
    return !writeFailed_;
}

bool File::Flush() {
    flushPending();
    return !writeFailed_;
}

uint32_t File::readDirect(uint8_t* destination, uint32_t bytes) {
    uint32_t done = 0;
    while (done < bytes) {
        uint32_t piece = std::min(bytes - done, kMaxDirectChunk);
        ssize_t got = readOnce(fd_, destination + done, piece);
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
        position_ += got;
    }
    return done;
}

uint32_t File::Read(void* buffer, uint32_t bytes) {
    if (fd_ < 0) return 0;
    flushPending();
    auto* destination = static_cast<uint8_t*>(buffer);
    uint32_t copied = 0;

    if (readOffset_ < readFill_) {
        uint32_t take = std::min(bytes, readFill_ - readOffset_);
        std::memcpy(destination, buffer_.data() + readOffset_, take);
        readOffset_ += take;
        position_ += take;
        copied = take;
        if (readOffset_ == readFill_) readFill_ = readOffset_ = 0;
    }

    uint32_t wanted = bytes - copied;
    if (wanted == 0) return copied;
    if (wanted > kBufferSize - 1) return copied + readDirect(destination + copied, wanted);

    ssize_t got = readOnce(fd_, buffer_.data(), kBufferSize);
    readFill_ = got > 0 ? static_cast<uint32_t>(got) : 0;
    uint32_t take = std::min(wanted, readFill_);
    std::memcpy(destination + copied, buffer_.data(), take);
    readOffset_ = take;
    position_ += take;
    if (readOffset_ == readFill_) readFill_ = readOffset_ = 0;
    return copied + take;
}

uint32_t File::Write(const void* buffer, uint32_t bytes) {
    if (fd_ < 0) return 0;
    dropReadAhead();
    if (writeFailed_) return 0;
    const auto* source = static_cast<const uint8_t*>(buffer);

    if (bytes <= kBufferSize) {
        uint32_t done = 0;
        while (done < bytes) {
            uint32_t piece = std::min(bytes - done, kBufferSize - writeFill_);
            std::memcpy(buffer_.data() + writeFill_, source + done, piece);
            writeFill_ += piece;
            position_ += piece;
            done += piece;
            // A full buffer goes out at once; a failure is reported now and by every later write.
            if (writeFill_ == kBufferSize && !flushPending()) return 0;
        }
        return bytes;
    }

    if (!flushPending()) return 0;
    size_t put = writeAll(fd_, source, bytes);
    position_ += static_cast<int64_t>(put);
    if (put != bytes) writeFailed_ = true;
    return static_cast<uint32_t>(put);
}

int64_t File::Tell() {
    return position_;
}

void File::Seek(int64_t position) {
    readFill_ = 0;
    readOffset_ = 0;
    flushPending();
    // A negative position cannot be reached; the file stays where it was rather than letting the
    // reported position and the system pointer disagree.
    if (position >= 0) position_ = position;
    moveSystemPointer(position_);
}

int64_t File::GetSize() {
    if (fd_ < 0) return 0;
    // Buffered bytes belong to the file as far as the caller is concerned.
    flushPending();
    struct stat info{};
    if (::fstat(fd_, &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

int64_t File::GetTime() {
    if (fd_ < 0) return 0;
    struct stat info{};
    if (::fstat(fd_, &info) != 0) return 0;
    return static_cast<int64_t>(info.st_mtime) + kSecondsFrom1601To1970;
}

std::unique_ptr<IFile> File::Reopen() {
    if (fd_ < 0) return std::make_unique<File>(std::string(), modeFlags_, -1);
    std::unique_ptr<IFile> again =
        GetFileSystem().Open(path_, (modeFlags_ & kModeReadWrite) ? "w" : "r");
    // The file may have gone meanwhile; the caller still gets an object, which reports not open.
    if (!again) return std::make_unique<File>(path_, modeFlags_, -1);
    again->Seek(Tell());
    return again;
}

} // namespace Kest3
