#include "engine/platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/DirectoryReader.h"
#include "engine/platform/File.h"
#include "engine/platform/PathResolver.h"

namespace Kest3 {
namespace {

// Opens a regular file. A folder counts as missing: the game treats "Data" as no file, and reading
// a folder descriptor would fail later in stranger ways.
int openRegular(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

bool missing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// Byte comparison with A-Z folded to a-z; 0 when the names differ only in ASCII case.
int compareFolded(const std::string& a, const std::string& b) {
    std::string foldedA = FoldAsciiCase(a);
    std::string foldedB = FoldAsciiCase(b);
    return foldedA.compare(foldedB);
}

// ".", "..", then names without regard to ASCII case (byte order breaks ties), as Windows lists them.
bool listedBefore(const DirectoryEntry& a, const DirectoryEntry& b) {
    auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
    int folded = compareFolded(a.name, b.name);
    if (folded != 0) return folded < 0;
    return a.name < b.name;
}

} // namespace

std::unique_ptr<IFile> FileSystem::Open(const std::string& path, const char* mode) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w')) return nullptr;
    bool readWrite = mode[0] == 'w';
    int flags = readWrite ? O_RDWR : O_RDONLY;
    std::string normalized = NormalizePath(path);

    int fd = openRegular(normalized, flags);
    if (fd < 0 && missing(errno)) {
        PathResolver& resolver = GetPathResolver();
        std::string real = resolver.resolveExisting(normalized);
        if (!real.empty()) {
            fd = openRegular(real, flags);
        } else if (readWrite) {
            // "w" never truncates, so creating is only for a name that exists in no case at all.
            std::string target = resolver.resolveForCreate(normalized);
            if (!target.empty()) {
                fd = openRegular(target, flags | O_CREAT);
                if (fd >= 0) resolver.forgetDirectory(PathResolver::parentOf(target));
            }
        }
    }
    if (fd < 0) return nullptr;
    uint32_t modeFlags = File::kModeBase | (readWrite ? File::kModeReadWrite : File::kModeRead);
    return std::make_unique<File>(path, modeFlags, fd);
}

bool FileSystem::ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) {
    std::string directory = NormalizePath(path);
    DIR* handle = ::opendir(directory.c_str());
    if (!handle && missing(errno)) {
        directory = GetPathResolver().resolveExisting(directory);
        if (!directory.empty()) handle = ::opendir(directory.c_str());
    }
    if (!handle) return false;

    std::vector<DirectoryEntry> found;
    bool complete;
    for (;;) {
        errno = 0;
        struct dirent* entry = ReadDirectoryCounted(handle);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        DirectoryEntry item;
        item.name = entry->d_name;
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info{};
            std::string full = directory + "/" + item.name;
            isDirectory = ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        item.isDirectory = isDirectory ? 1 : 0;
        found.push_back(std::move(item));
    }
    ::closedir(handle);
    // ext4 returns hash order; callers get the same order on every machine.
    std::sort(found.begin(), found.end(), listedBefore);
    entries.insert(entries.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return complete;
}

IFileSystem& GetFileSystem() {
    // Never destroyed: detached loader and stream threads may still open files while the process ends.
    static FileSystem* fileSystem = new FileSystem;
    return *fileSystem;
}

bool FileExists(const std::string& path) {
    return GetFileSystem().Open(path, "r") != nullptr;
}

int64_t FileSize(const std::string& path) {
    std::unique_ptr<IFile> file = GetFileSystem().Open(path, "r");
    if (!file) return -1;
    return file->GetSize();
}

bool ReadFilePart(const std::string& path, void* buffer, uint32_t bytes, int64_t offset) {
    std::unique_ptr<IFile> file = offset >= 0 ? GetFileSystem().Open(path, "r") : nullptr;
    if (!file) {
        if (bytes > 0) std::memset(buffer, 0, bytes);
        return false;
    }
    file->Seek(offset);
    uint32_t got = file->Read(buffer, bytes);
    // Callers parse the whole buffer; a short read must not leave stale bytes looking like data.
    if (got < bytes) std::memset(static_cast<uint8_t*>(buffer) + got, 0, bytes - got);
    return got == bytes;
}

} // namespace Kest3
