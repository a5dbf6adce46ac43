#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace qfinstall {

// The prefix the tests install to, as the Debian package does; the tree itself goes below a DESTDIR.
inline constexpr const char* kPrefix = "/usr";

// The build tree the tests run from (QF_BINARY_DIR), or "." without it.
std::string binaryDir();
// A variable of the test's environment, empty when unset.
std::string envValue(const char* name);

// Runs a command found on PATH (through env, so `-u NAME` may come first) with environment additions.
qftest::ChildResult runCommand(const std::vector<std::string>& command, const std::vector<std::string>& env = {},
                               const std::string& workDir = {}, int timeoutMs = 120000);

// Runs the build tree's install rules into `destdir` with the prefix /usr, as a package stages them.
// An error text with the installer's output, empty on success.
std::string installInto(const std::filesystem::path& destdir);

// Every entry below `dir` by relative path: its kind, permission bits and contents (a link's target),
// so two snapshots are equal exactly when nothing was added, removed or changed.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir);
// Takes away or gives back the write permission of everything below `dir`, `dir` included.
void setWritable(const std::filesystem::path& dir, bool writable);

// The entries added, removed or changed between two snapshots, one per line, for failure messages.
std::string snapshotDifference(const std::map<std::string, std::string>& before,
                               const std::map<std::string, std::string>& after);

} // namespace qfinstall
