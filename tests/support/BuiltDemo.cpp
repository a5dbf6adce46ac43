/*
 * Locates the prebuilt demo through QF_DEMO_DIR and copies it recursively into a test's folder,
 * reporting each problem as text instead of throwing, so a test can print the reason and stop.
 */
#include "support/BuiltDemo.h"

#include <cstdlib>
#include <system_error>

namespace qftest {

std::filesystem::path builtDemoDir() {
    const char* dir = std::getenv("QF_DEMO_DIR");
    // An unset variable gives an empty path, which copyBuiltDemo reads as the test not being run
    // through ctest.
    return dir ? dir : "";
}

std::string copyBuiltDemo(const std::filesystem::path& dir) {
    const std::filesystem::path from = builtDemoDir();
    if (from.empty()) return "QF_DEMO_DIR is not set: run the test through ctest\n";
    // Data/game.txt marks a finished build; without it there is nothing worth copying.
    if (!std::filesystem::is_regular_file(from / "Data" / "game.txt"))
        return "the built demo in " + from.string() + " is missing: build the project first\n";
    std::error_code error;
    // Copies, never links: tests edit their copy, and a link would edit the shared demo.
    std::filesystem::copy(from, dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    return error ? "copying the built demo failed: " + error.message() + "\n" : std::string();
}

} // namespace qftest
