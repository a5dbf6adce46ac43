#pragma once
#include <filesystem>
#include <string>

namespace qftest {

// The demo game as the build wrote it once (QF_DEMO_DIR, set for every test). Tests copy it instead
// of running the builder each time: the builder takes seconds, and under the sanitizers twenty.
std::filesystem::path builtDemoDir();

// Copies the built demo into the existing folder `dir`; an error text, empty when it worked.
std::string copyBuiltDemo(const std::filesystem::path& dir);

} // namespace qftest
