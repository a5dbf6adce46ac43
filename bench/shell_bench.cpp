/*
 * Times three shell tasks: loading the last section of an in-memory UTF-16 language file built to
 * the game's size, looking up the last key once every section is loaded and the file bytes are
 * released, and writing a save file in a scratch folder while standard output goes to /dev/null.
 * Each set-up runs outside the timed loop.
 */
#include "game/LanguageTable.h"
#include "game/SaveFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A language file of the game's size: 40 sections of 60 entries, the wanted section last.
std::string languageFile() {
    // A byte-order mark comes first; the text is built from ASCII only, so widening each char to
    // char16_t keeps it exact.
    std::u16string text = u"\uFEFF";
    for (int s = 0; s < 40; ++s) {
        std::string header = "[section" + std::to_string(s) + "]\r\n";
        text.append(header.begin(), header.end());
        for (int e = 0; e < 60; ++e) {
            std::string entry = "<key" + std::to_string(e) + ">Some text of a menu or a help page, line one\r\nline two^\r\n";
            text.append(entry.begin(), entry.end());
        }
        text += u"[/x]\r\n";
    }
    std::string bytes;
    // Serialised as UTF-16 little-endian, with the low byte of each unit first.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void LanguageLoadLastSection(benchmark::State& state) {
    const std::string bytes = languageFile();
    for (auto _ : state) {
        RUV::LanguageTable table;
        table.setFileBytes(bytes);
        benchmark::DoNotOptimize(table.loadSection("section39"));
    }
    // Counts the whole file on each iteration, though only section39 is asked for.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(LanguageLoadLastSection);

void LanguageLookupLastKey(benchmark::State& state) {
    RUV::LanguageTable table;
    table.setFileBytes(languageFile());
    // All 40 sections are loaded before the bytes are released, so the timed loop measures lookup
    // alone.
    for (int s = 0; s < 40; ++s) table.loadSection("section" + std::to_string(s));
    table.releaseFile();
    const std::string section = "section39", key = "key59";
    for (auto _ : state) benchmark::DoNotOptimize(table.lookup(section, key).size());
}
BENCHMARK(LanguageLookupLastKey);

// One save: temporary file, flush to the disk, rename. Console lines go to /dev/null meanwhile.
void SaveWrite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "qf-bench-save";
    std::filesystem::create_directories(dir);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    for (auto _ : state) benchmark::DoNotOptimize(RUV::WriteSaveFile());
    std::fflush(stdout);
    // stdout is restored only when the redirect succeeded; the working folder is restored before
    // the scratch folder is removed.
    if (quiet) dup2(saved, STDOUT_FILENO);
    close(saved);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(SaveWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
