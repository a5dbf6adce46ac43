#pragma once
// The demo game as the build wrote it, which the checks only read, and copies of it to plant
// mistakes in.
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace qfcheck {

// The build's demo folder; empty when the build wrote none. Read it, never change it: every test
// copies from it.
const std::string& BuiltDemo();
// A fresh copy of the demo in `dir`.
void CopyDemo(const qftest::TempDir& dir);

// The finding lines of a check, in order.
std::vector<std::string> FindingLines(const std::string& dir);
// The lines of `after` that `before` does not hold.
std::vector<std::string> NewLines(const std::vector<std::string>& before, const std::vector<std::string>& after);

// Edits of files in a copy.
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, std::string_view text);
// Replaces the first occurrence; false when `from` is not there.
bool ReplaceInFile(const std::string& path, std::string_view from, std::string_view to);
// The language file is UTF-16: the same on its text.
bool ReplaceInLanguage(const std::string& path, std::string_view from, std::string_view to);
void AppendToLanguage(const std::string& path, std::string_view text);

} // namespace qfcheck
