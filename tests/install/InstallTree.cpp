/*
 * Helpers that install tests share: reading the test's environment, running programs through
 * /usr/bin/env, staging the build tree's install rules below a DESTDIR, and comparing folder
 * trees. `snapshot` turns a tree into a map from relative path to a text of kind, octal
 * permissions and contents or link target, and `snapshotDifference` names the paths where two such
 * maps differ. `setWritable` removes the write bits so a tree is read-only during a test, and adds
 * them back so the temporary folder can be deleted afterwards.
 */
#include "InstallTree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qfinstall {

namespace fs = std::filesystem;

std::string binaryDir() {
    std::string dir = envValue("QF_BINARY_DIR");
    // An unset or empty QF_BINARY_DIR falls back to the current directory.
    return dir.empty() ? "." : dir;
}

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

qftest::ChildResult runCommand(const std::vector<std::string>& command, const std::vector<std::string>& env,
                               const std::string& workDir, int timeoutMs) {
    // Running through env lets leading "-u NAME" or "NAME=value" words in `command` change the
    // environment before the program is looked up on PATH.
    return qftest::runProgram("/usr/bin/env", command, env, workDir, timeoutMs);
}

std::string installInto(const fs::path& destdir) {
    // QF_CMAKE names the cmake program. DESTDIR is passed in the environment, so files land in
    // destdir followed by /usr/....
    qftest::ChildResult result = runCommand({envValue("QF_CMAKE"), "--install", binaryDir(), "--prefix", kPrefix},
                                            {"DESTDIR=" + destdir.string()});
    // Success needs both a normal exit and status 0; a signal or a timeout produces the error
    // text.
    if (result.exited && result.status == 0) return {};
    return "cmake --install failed:\n" + result.output;
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    // Iteration stops at the first error, including a folder that cannot be opened, so the map is
    // partial or empty rather than an exception being thrown.
    for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path& path = it->path();
        // `symlink_status` records a link as a link rather than as its target, so retargeting a
        // link shows up as a change.
        fs::file_status status = fs::symlink_status(path, error);
        std::ostringstream entry;
        // Permission bits are written in octal, for example 644 for rw-r--r--, followed by the
        // contents for files.
        entry << int(status.type()) << " " << std::oct << int(status.permissions()) << " ";
        if (fs::is_symlink(status)) {
            entry << fs::read_symlink(path, error).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(path, std::ios::binary);
            entry << in.rdbuf();
        }
        entries[fs::relative(path, dir).string()] = entry.str();
    }
    return entries;
}

void setWritable(const fs::path& dir, bool writable) {
    auto change = [writable](const fs::path& path) {
        std::error_code ignored;
        // Links are skipped because `fs::permissions` without nofollow would change their targets,
        // which may lie outside `dir`.
        if (fs::is_symlink(fs::symlink_status(path, ignored))) return;
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove, ignored);
    };
    std::error_code error;
    // `dir` is listed first because the iterator yields only entries below it.
    std::vector<fs::path> all{dir};
    for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        all.push_back(it->path());
    for (const fs::path& path : all) change(path);
}

std::string snapshotDifference(const std::map<std::string, std::string>& before,
                               const std::map<std::string, std::string>& after) {
    std::string lines;
    for (const auto& [path, entry] : before) {
        auto found = after.find(path);
        if (found == after.end()) lines += "removed: " + path + "\n";
        else if (found->second != entry) lines += "changed: " + path + "\n";
    }
    // A second pass over `after` finds the paths that the first loop, which walks `before` only,
    // cannot see.
    for (const auto& [path, entry] : after)
        if (!before.count(path)) lines += "added: " + path + "\n";
    return lines;
}

} // namespace qfinstall
