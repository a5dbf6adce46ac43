#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <time.h>

namespace Kest3 {

// A-Z become a-z; every other byte, including those of UTF-8 names, stays as it is.
std::string FoldAsciiCase(std::string_view name);

// "\" becomes "/", repeated "/" and "./" parts go, a trailing "/" goes; a leading "/" stays.
std::string NormalizePath(std::string_view path);

// Finds paths on disk without regard to ASCII case. The data names the same folders "Data" and "data"
// and the loader lower-cases picture names, while Linux file names are case-sensitive.
//
// Callers try the path exactly first and come here only when that fails, so exact hits never list a
// folder. A component is taken exactly when it exists; otherwise the folder's listing (cached) supplies
// the name that matches when A-Z are folded (bytes from 0x80 compare exactly). Among several matches the
// first in byte order wins, with one warning per folder. A name missing from a cached listing makes the
// folder be listed again, unless the folder provably has not changed since it was listed.
class PathResolver {
public:
    // The real path of an existing file or folder (absolute), or "" when there is none.
    std::string resolveExisting(const std::string& normalized);
    // Where a new file named by `normalized` goes: the real folder joined with the last component as
    // given, or "" when the folder does not exist.
    std::string resolveForCreate(const std::string& normalized);
    // Forgets a folder's listing after this process added a file to it.
    void forgetDirectory(const std::string& absoluteDirectory);
    // The folder part of a path as resolveForCreate would use it.
    static std::string parentOf(const std::string& absolutePath);

    enum class EntryKind { Any, Directory };

private:
    struct Listing {
        // folded name -> real names that fold to it, in byte order
        std::unordered_map<std::string, std::vector<std::string>> byFoldedName;
        timespec modified{};         // the folder's modification time when it was listed
        bool modifiedIsTrustworthy = false;  // the folder had been quiet for a while before listing
    };

    std::string resolve(const std::string& normalized, size_t componentsToResolve);
    // Real name of `component` inside `directory`, or "" (lock held).
    std::string findInDirectory(const std::string& directory, const std::string& component, EntryKind kind);
    Listing* listingFor(const std::string& directory, bool refresh);
    bool listedAgainIfChanged(const std::string& directory, Listing& listing);
    static bool readListing(const std::string& directory, Listing& listing);

    // Lock order: mutex_ is the innermost lock of the file layer; nothing is called out while it is held.
    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;  // by absolute folder path; guarded by mutex_
    std::set<std::string> warnedDirectories_;             // guarded by mutex_
};

PathResolver& GetPathResolver();

// How many directory entries the resolver has read so far (test hook: exact hits must not list).
uint64_t DirectoryReadsForTesting();

} // namespace Kest3
