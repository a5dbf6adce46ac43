/*
 * Finds the build's demo folder and gives tests helpers to copy it, run the checker and compare
 * its finding lines, and edit files in a copy byte for byte. The language helpers widen their text
 * to two-byte units, then take the same read-and-write path.
 */
#include "DemoCopy.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/Checker.h"
#include "support/BuiltDemo.h"

namespace qfcheck {
namespace {

// Widens each byte to two, low byte first with a zero high byte: "ab" becomes a,0,b,0. For ASCII
// text this matches UTF-16 little-endian.
std::string toUtf16(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

} // namespace

const std::string& BuiltDemo() {
    // Worked out once per process; checking for lang.txt makes a folder without it read as empty.
    static const std::string path = [] {
        const std::filesystem::path dir = qftest::builtDemoDir();
        return std::filesystem::is_regular_file(dir / "Data" / "lang.txt") ? dir.string() : std::string();
    }();
    return path;
}

void CopyDemo(const qftest::TempDir& dir) { qftest::copyBuiltDemo(dir.path()); }

std::vector<std::string> FindingLines(const std::string& dir) {
    std::vector<std::string> lines;
    const QuenfoldCheck::CheckResult result = QuenfoldCheck::CheckGame(dir);
    for (const QuenfoldCheck::Finding& f : result.report.findings()) lines.push_back(f.line());
    return lines;
}

// Compares whole lines, so a line already in `before` is old however often it now appears; the
// order of `after` is kept.
std::vector<std::string> NewLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> out;
    for (const std::string& line : after)
        if (std::find(before.begin(), before.end(), line) == before.end()) out.push_back(line);
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, std::string_view text) {
    // Binary mode and truncation leave exactly the given bytes, with no newline translation and no
    // leftover tail.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool ReplaceInFile(const std::string& path, std::string_view from, std::string_view to) {
    std::string text = ReadText(path);
    const std::size_t at = text.find(from);
    // The file stays untouched when `from` is absent.
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    WriteText(path, text);
    return true;
}

bool ReplaceInLanguage(const std::string& path, std::string_view from, std::string_view to) {
    return ReplaceInFile(path, toUtf16(from), toUtf16(to));
}

void AppendToLanguage(const std::string& path, std::string_view text) {
    WriteText(path, ReadText(path) + toUtf16(text));
}

} // namespace qfcheck
