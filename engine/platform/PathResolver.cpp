/*
 * Finds paths without regard to ASCII case on a case-sensitive file system by walking their
 * components from the root or the working directory. Each component is first probed exactly on
 * disk without the lock. Only a miss takes the mutex and consults a per-folder listing keyed by
 * folded name. Listings are read by readListing and cached in listings_ by absolute folder path. A
 * listing is read again when a name it holds has vanished, or when the folder's modification time
 * cannot rule out a change. forgetDirectory lets a writer drop a listing it has made outdated.
 */
#include "engine/platform/PathResolver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/DirectoryReader.h"

namespace Kest3 {
namespace {

// Counts each readdir call, the final one that returns null included.
std::atomic<uint64_t> directoryReads{0};

// A folder whose modification time lies this far before the moment it was listed has settled: any
// later change moves the time on, even with coarse file-system clocks.
constexpr time_t kQuietSeconds = 2;

std::string join(const std::string& directory, std::string_view name) {
    std::string joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined.append(directory);
    // The separator is skipped when the folder already ends in one, so "/" and "a" give "/a", not
    // "//a".
    if (joined.empty() || joined.back() != '/') joined.push_back('/');
    joined.append(name);
    return joined;
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

bool isKind(const std::string& path, PathResolver::EntryKind kind) {
    // Any only needs the entry to be there; Directory needs stat to report a folder.
    if (kind == PathResolver::EntryKind::Any) return exists(path);
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string workingDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        // Only ERANGE means the buffer was too small and is worth doubling; any other failure
        // yields "", which makes resolve give up.
        if (errno != ERANGE) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> splitComponents(const std::string& normalized) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty components are dropped, so "a//b" gives {"a", "b"} and "/" gives none.
    while (start <= normalized.size()) {
        size_t end = normalized.find('/', start);
        if (end == std::string::npos) end = normalized.size();
        if (end > start) parts.emplace_back(normalized, start, end - start);
        start = end + 1;
    }
    return parts;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

std::string FoldAsciiCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

struct dirent* ReadDirectoryCounted(DIR* directory) {
    directoryReads.fetch_add(1, std::memory_order_relaxed);
    return ::readdir(directory);
}

uint64_t DirectoryReadsForTesting() {
    return directoryReads.load(std::memory_order_relaxed);
}

// Both slash kinds split; "./a\\b//c/" becomes "a/b/c", while ".." parts are kept and never
// collapsed.
std::string NormalizePath(std::string_view path) {
    bool absolute = !path.empty() && (path.front() == '/' || path.front() == '\\');
    std::string normalized;
    if (absolute) normalized.push_back('/');
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!normalized.empty() && normalized.back() != '/') normalized.push_back('/');
            normalized.append(part);
        }
        start = end + 1;
    }
    // An empty relative result, as from "" or "./", becomes ".".
    if (normalized.empty()) normalized.push_back('.');
    return normalized;
}

std::string PathResolver::parentOf(const std::string& absolutePath) {
    size_t slash = absolutePath.rfind('/');
    // A name without a slash lives in "."; "/usr" has the root as its parent, while "/usr/lib"
    // gives "/usr".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return absolutePath.substr(0, slash);
}

std::string PathResolver::resolveExisting(const std::string& normalized) {
    std::vector<std::string> parts = splitComponents(normalized);
    return resolve(normalized, parts.size());
}

std::string PathResolver::resolveForCreate(const std::string& normalized) {
    std::vector<std::string> parts = splitComponents(normalized);
    // A path with no components, such as "/", names nothing to create.
    if (parts.empty()) return std::string();
    // Only the folders are resolved; the last component is joined unchanged, so a new file keeps
    // the spelling asked for.
    std::string directory = resolve(normalized, parts.size() - 1);
    if (directory.empty()) return std::string();
    return join(directory, parts.back());
}

std::string PathResolver::resolve(const std::string& normalized, size_t componentsToResolve) {
    // Folders are cached by absolute path so that a change of working directory cannot mix them up.
    std::string current = (!normalized.empty() && normalized.front() == '/') ? "/" : workingDirectory();
    // Without a working directory no relative path can be resolved.
    if (current.empty()) return std::string();
    std::vector<std::string> parts = splitComponents(normalized);
    // The kind test below counts against all parts, not `count`, so when resolveForCreate stops
    // one short every resolved component must be a folder.
    size_t count = std::min(componentsToResolve, parts.size());
    for (size_t i = 0; i < count; ++i) {
        // Every component but the last must be a folder; the last may be anything the caller wants.
        EntryKind kind = i + 1 < parts.size() ? EntryKind::Directory : EntryKind::Any;
        std::string exact = join(current, parts[i]);
        // Components that exist as written never touch the cache or the mutex.
        if (isKind(exact, kind)) {
            current = std::move(exact);
            continue;
        }
        std::string real;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            real = findInDirectory(current, parts[i], kind);
        }
        if (real.empty()) return std::string();
        // The real spelling replaces the requested one, so later components are looked up inside
        // the folder as it exists.
        current = join(current, real);
    }
    return current;
}

std::string PathResolver::findInDirectory(const std::string& directory, const std::string& component,
                                          EntryKind kind) {
    // No listing means the folder cannot be read or is not a folder.
    Listing* listing = listingFor(directory, false);
    if (!listing) return std::string();
    std::string folded = FoldAsciiCase(component);

    // The exact spelling first, then byte order; a name qualifies only while it still exists as the
    // kind wanted. `stale` tells that the listing named something that has gone.
    bool stale = false;
    auto choose = [&]() -> std::string {
        stale = false;
        auto found = listing->byFoldedName.find(folded);
        if (found == listing->byFoldedName.end()) return std::string();
        const std::vector<std::string>& names = found->second;
        auto qualifies = [&](const std::string& name) {
            std::string full = join(directory, name);
            if (isKind(full, kind)) return true;
            if (!exists(full)) stale = true;
            return false;
        };
        std::string chosen;
        if (std::find(names.begin(), names.end(), component) != names.end() && qualifies(component)) {
            chosen = component;
        } else {
            for (const std::string& name : names) {
                if (name != component && qualifies(name)) {
                    chosen = name;
                    break;
                }
            }
        }
        // The warning needs more than one name folding alike and a pick that differs from the
        // request. With "Data" and "data" present, asking for "DATA" warns once for that folder,
        // because insert reports false after the first time.
        if (!chosen.empty() && chosen != component && names.size() > 1 &&
            warnedDirectories_.insert(directory).second) {
            std::printf("Warning: names in \"%s\" differ only in case; \"%s\" opens \"%s\"\n",
                        directory.c_str(), component.c_str(), chosen.c_str());
        }
        return chosen;
    };

    std::string real = choose();
    if (!real.empty()) return real;
    // Entries that went or were renamed make the listing stale: list the folder once more. A name
    // the listing lacks gets one fresh look too (a newly written save, say), unless the folder
    // provably has not changed since it was listed.
    bool relisted = stale ? listingFor(directory, true) != nullptr : listedAgainIfChanged(directory, *listing);
    if (!relisted) return std::string();
    // choose captures `listing` by reference, so reassigning it here makes the second call read
    // the fresh listing.
    listing = listingFor(directory, false);
    return listing ? choose() : std::string();
}

PathResolver::Listing* PathResolver::listingFor(const std::string& directory, bool refresh) {
    auto cached = listings_.find(directory);
    // A cached listing serves unless a refresh is asked for.
    if (cached != listings_.end() && !refresh) return &cached->second;
    Listing fresh;
    if (!readListing(directory, fresh)) {
        // A folder that can no longer be read loses its old listing, so a later call tries reading
        // it again.
        if (cached != listings_.end()) listings_.erase(cached);
        return nullptr;
    }
    // operator[] creates the entry on a first read and overwrites it on a refresh.
    Listing& stored = listings_[directory];
    stored = std::move(fresh);
    return &stored;
}

bool PathResolver::listedAgainIfChanged(const std::string& directory, Listing& listing) {
    // An untrusted time always leads to a new listing.
    if (listing.modifiedIsTrustworthy) {
        struct stat info{};
        // The modification time, equal to the nanosecond, counts as unchanged, and the miss stands
        // without reading the folder.
        if (::stat(directory.c_str(), &info) == 0 && sameTime(info.st_mtim, listing.modified)) return false;
    }
    return listingFor(directory, true) != nullptr;
}

bool PathResolver::readListing(const std::string& directory, Listing& listing) {
    timespec listedAt{};
    // The clock is read before the stat, so the trust test uses a moment no later than the listing
    // itself.
    clock_gettime(CLOCK_REALTIME, &listedAt);
    struct stat info{};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    DIR* handle = ::opendir(directory.c_str());
    if (!handle) return false;
    listing.modified = info.st_mtim;
    // A folder last modified at second 100 and listed at 103 is trusted (100 + 2 < 103). Listed at
    // 102 it is not, and every later miss lists it again.
    listing.modifiedIsTrustworthy = info.st_mtim.tv_sec + kQuietSeconds < listedAt.tv_sec;
    while (struct dirent* entry = ReadDirectoryCounted(handle)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        listing.byFoldedName[FoldAsciiCase(name)].emplace_back(name);
    }
    ::closedir(handle);
    // Sorting each group gives the byte order that choose relies on when several names fold alike.
    for (auto& [folded, names] : listing.byFoldedName) std::sort(names.begin(), names.end());
    return true;
}

// Without a listing, the next miss reads the folder afresh whatever its modification time says.
void PathResolver::forgetDirectory(const std::string& absoluteDirectory) {
    std::lock_guard<std::mutex> hold(mutex_);
    listings_.erase(absoluteDirectory);
}

PathResolver& GetPathResolver() {
    // Never destroyed: detached loader and stream threads may still open files while the process ends.
    static PathResolver* resolver = new PathResolver;
    return *resolver;
}

} // namespace Kest3
