/*
 * Exercises the engine's case-insensitive path lookup through the file-system facade. Each test
 * writes files into a temporary folder, makes it the working directory, and then opens, sizes,
 * lists or creates files by spellings whose case, separators or dot parts differ from what is on
 * disk. contentsAt is the common probe: it turns whatever a spelling opens into its bytes, or
 * nothing. Two tests read a directory-read counter to check that exact and already-resolved
 * lookups list no folder, and that misses relist only folders whose modification time changed. One
 * test resolves from three threads while a fourth creates files in one of the folders they read.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/PathResolver.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace {

using Kest3::GetFileSystem;

// The contents of the file a path opens, or nothing when it opens none.
std::optional<std::string> contentsAt(const std::string& path) {
    // An empty handle means no file matched the spelling; this is reported as "no contents", not
    // as an error.
    auto file = GetFileSystem().Open(path, "r");
    if (!file) return std::nullopt;
    // The buffer is sized from GetSize and then cut to what Read returned, so a short read gives
    // only the bytes read, not trailing zeros: a 10-byte file that reads 7 gives a 7-character
    // string.
    std::string all(static_cast<size_t>(file->GetSize()), '\0');
    all.resize(file->Read(all.data(), static_cast<uint32_t>(all.size())));
    return all;
}

// One table row: files to write, the spelling to open, and the expected contents, where an empty
// optional means both the open and FileExists must fail.
struct ResolveCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> disk;  // relative path -> contents
    std::string open;                                       // "@" stands for the folder's absolute path
    std::optional<std::string> want;
};

// The rows cover case folding in every path part, backslashes, dot and empty parts, absolute paths
// and parent parts. They also check that bytes above 0x7F must match exactly while the ASCII
// letters around them still fold, that a plain file spelled like a needed folder is skipped, and
// that a folder never counts as a file.
TEST(PathResolver, FindsFilesWithoutRegardToCase) {
    const ResolveCase cases[] = {
        {"language file under the other folder case", {{"data/Lang.TXT", "lang"}}, "Data/lang.txt", "lang"},
        {"upper-case name on disk", {{"data/LANG.TXT", "lang"}}, "Data/lang.txt", "lang"},
        {"screen folder in mixed case", {{"Data/Menu/Start/Layers_pk.txt", "layers"}},
         "data/menu/start/layers_PK.txt", "layers"},
        {"lower-cased loader name, spaces kept", {{"Data/MG_R1_miecz/Layer 1.png", "png"}},
         "data/mg_r1_miecz/layer 1.png", "png"},
        {"backslash separators", {{"Data/Music/menu.ogg", "ogg"}}, "data\\music\\MENU.ogg", "ogg"},
        {"exact backslash path", {{"Data/Music/menu.ogg", "ogg"}}, "Data\\Music\\menu.ogg", "ogg"},
        {"dot parts and doubled slashes", {{"Data/Music/menu.ogg", "ogg"}}, "./data//music/./menu.ogg", "ogg"},
        {"folder with a trailing slash joined to a name", {{"Data/Keyboard/characters.txt", "chars"}},
         "data/keyboard/" "/characters.txt", "chars"},
        {"absolute path", {{"Data/lang.txt", "abs"}}, "@/DATA/LANG.txt", "abs"},
        {"absolute path with backslashes", {{"Data/lang.txt", "abs"}}, "@\\data\\lang.txt", "abs"},
        {"parent folder parts", {{"Data/a.txt", "a"}, {"Other/b.txt", "b"}}, "data/../other/B.txt", "b"},
        {"bytes above 0x7F compare exactly", {{"Data/Zażółć.txt", "pl"}}, "data/zaŻółć.txt", std::nullopt},
        {"ASCII folds next to bytes above 0x7F", {{"Data/Zażółć.txt", "pl"}}, "DATA/zażółć.TXT", "pl"},
        {"a file spelled like the folder is passed over", {{"data", "file"}, {"Data/x.txt", "x"}},
         "data/x.txt", "x"},
        {"missing file", {{"Data/lang.txt", "x"}}, "data/none.txt", std::nullopt},
        {"missing folder", {{"Data/lang.txt", "x"}}, "nodir/lang.txt", std::nullopt},
        {"folder is not a file", {{"Data/Menu/x.txt", "x"}}, "data/MENU", std::nullopt},
    };
    // Each row gets its own temporary folder, so files written for one row never exist in the
    // next.
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        qftest::TempDir dir;
        for (const auto& [path, bytes] : c.disk) dir.write(path, bytes);
        std::string path = c.open;
        // "@/DATA/LANG.txt" becomes the folder's absolute path followed by "/DATA/LANG.txt". The
        // prefix is replaced before the working directory changes.
        if (!path.empty() && path[0] == '@') path = dir.str() + path.substr(1);
        qftest::ScopedWorkingDir here(dir.path());
        EXPECT_EQ(contentsAt(path), c.want);
        // FileExists must agree with the open: true exactly when the row expects contents.
        EXPECT_EQ(Kest3::FileExists(path), c.want.has_value());
    }
}

// The helpers take case-mismatched spellings, but FileExists is false for folders whatever their
// case. Although b.txt is written before A.txt, the listing returns ".", "..", "A.txt", "b.txt",
// so entries come back in byte order ('A' before 'b') with their on-disk spelling.
TEST(PathResolver, HelpersAndListingUseTheResolver) {
    qftest::TempDir dir;
    dir.write("Data/Menu/b.txt", "bb");
    dir.write("Data/Menu/A.txt", "a");
    qftest::ScopedWorkingDir here(dir.path());
    EXPECT_FALSE(Kest3::FileExists("DATA"));
    EXPECT_FALSE(Kest3::FileExists("data/menu"));
    EXPECT_EQ(Kest3::FileSize("data/menu/B.TXT"), 2);
    // No terminator: two bytes are read and compared as a two-character string.
    char part[2] = {};
    EXPECT_TRUE(Kest3::ReadFilePart("DATA/MENU/b.txt", part, 2, 0));
    EXPECT_EQ(std::string(part, 2), "bb");

    std::vector<Kest3::DirectoryEntry> entries;
    ASSERT_TRUE(GetFileSystem().ListDirectory("data/menu", entries));
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.txt", "b.txt"}));
    entries.clear();
    // Backslashes and a trailing separator give the same folder and the same four entries.
    ASSERT_TRUE(GetFileSystem().ListDirectory("data\\MENU\\", entries));
    EXPECT_EQ(entries.size(), 4u);
}

TEST(PathResolver, ReopenFindsTheSameFileAgain) {
    qftest::TempDir dir;
    dir.write("Data/Music/Menu.OGG", "0123456789");
    qftest::ScopedWorkingDir here(dir.path());
    // Every part differs in case from "Data/Music/Menu.OGG" and uses backslashes, so Reopen must
    // reach that same file again. The following read continues from offset 3 and yields "3456".
    auto file = GetFileSystem().Open("data\\music\\menu.ogg", "rb");
    ASSERT_TRUE(file);
    char buffer[4];
    ASSERT_EQ(file->Read(buffer, 3), 3u);
    auto again = file->Reopen();
    ASSERT_TRUE(again);
    ASSERT_EQ(again->IsOpen(), 3u);
    ASSERT_EQ(again->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
}

// Two name pairs clash: "Data"/"data" in the root, and "f.TXT"/"f.txt" in Data. An exact spelling
// wins. Otherwise the first match in byte order wins: 'D' (0x44) sorts before 'd' (0x64), and
// "f.TXT" before "f.txt" because 'T' sorts before 't', so "Data/F.Txt" opens "f upper".
TEST(PathResolver, AmbiguousNamesPreferExactCaseThenByteOrderWithOneWarning) {
    qftest::TempDir dir;
    dir.write("Data/x.txt", "upper folder");
    dir.write("data/x.txt", "lower folder");
    dir.write("Data/f.TXT", "f upper");
    dir.write("Data/f.txt", "f lower");
    qftest::ScopedWorkingDir here(dir.path());
    // Capture starts before the first lookup, so warnings printed by that lookup are counted too.
    qftest::CaptureStdout out;
    struct Case {
        const char* open;
        const char* want;
    };
    const Case cases[] = {
        {"Data/x.txt", "upper folder"},
        {"data/x.txt", "lower folder"},
        {"DATA/x.txt", "upper folder"},  // "Data" sorts before "data"
        {"DATA/x.txt", "upper folder"},
        {"dATA/X.TXT", "upper folder"},
        {"Data/f.txt", "f lower"},
        {"Data/f.TXT", "f upper"},
        {"Data/F.txt", "f upper"},
        {"Data/F.Txt", "f upper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        EXPECT_EQ(contentsAt(c.open), std::string(c.want));
    }
    std::string printed = out.text();
    auto count = [&](const std::string& needle) {
        size_t n = 0;
        for (size_t at = printed.find(needle); at != std::string::npos; at = printed.find(needle, at + 1)) ++n;
        return n;
    };
    // Two warnings in all, one per folder holding clashing names, although "DATA/x.txt" is looked
    // up twice and three spellings hit Data's clash.
    EXPECT_EQ(count("differ only in case"), 2u) << printed;
    // The closing quote right after the folder path keeps the "<dir>/Data" warning from matching
    // here, so each warning is checked separately.
    EXPECT_EQ(count("\"" + dir.str() + "\""), 1u) << printed;
    EXPECT_EQ(count("\"" + dir.str() + "/Data\""), 1u) << printed;
}

TEST(PathResolver, CreatingInACaseMismatchedFolderUsesTheExistingFolder) {
    qftest::TempDir dir;
    dir.write("Data/Saves/old.dat", "old");
    qftest::ScopedWorkingDir here(dir.path());
    ASSERT_EQ(contentsAt("data/saves/old.dat"), "old");  // caches the folder listing
    {
        auto file = GetFileSystem().Open("data/saves/New.dat", "w");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Write("fresh", 5), 5u);
    }
    EXPECT_EQ(qftest::readFile(dir.path() / "Data/Saves/New.dat"), "fresh");
    // The new file went into the existing "Data/Saves"; no lower-case "data" tree was made beside
    // it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
    // The file created after the listing was taken is still found under a third spelling.
    EXPECT_EQ(contentsAt("DATA/SAVES/NEW.DAT"), "fresh");

    // "w" on an existing file in another case opens that file and keeps its tail.
    {
        auto file = GetFileSystem().Open("DATA/saves/OLD.DAT", "w");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Write("n", 1), 1u);
    }
    // Writing "n" over the existing file "old" gives "nld". The folder still holds exactly old.dat
    // and New.dat, so no second, differently cased old file was made.
    EXPECT_EQ(qftest::readFile(dir.path() / "Data/Saves/old.dat"), "nld");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Data/Saves"),
                            std::filesystem::directory_iterator()), 2);
}

TEST(PathResolver, FilesAddedOrRenamedBehindTheCacheAreFound) {
    qftest::TempDir dir;
    dir.write("Data/LANG.TXT", "one");
    qftest::ScopedWorkingDir here(dir.path());
    ASSERT_EQ(contentsAt("data/lang.txt"), "one");

    // This file appears after the first lookup has already listed Data.
    dir.write("Data/Extra.Txt", "two");
    EXPECT_EQ(contentsAt("data/EXTRA.txt"), "two");

    // Only the case changes, so the spelling "LANG.TXT" that the first lookup matched no longer
    // exists on disk, yet the same request must still find the file.
    std::filesystem::rename(dir.path() / "Data/LANG.TXT", dir.path() / "Data/Lang.txt");
    EXPECT_EQ(contentsAt("data/lang.txt"), "one");
    std::filesystem::remove(dir.path() / "Data/Lang.txt");
    // After removal the lookup reports nothing instead of opening a stale spelling.
    EXPECT_EQ(contentsAt("data/lang.txt"), std::nullopt);
}

// ASSERT_EQ inside a void helper returns only from settle; the calling test goes on running.
void settle(const std::filesystem::path& folder) {
    // A modification time well in the past marks the folder as unchanged since it was listed.
    timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    // past[0] sets the access time and past[1] the modification time; AT_FDCWD with an absolute
    // path ignores the working directory.
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), past, 0), 0);
}

// An exact spelling read 50 times must list no folder. A mismatched spelling lists folders once,
// and 50 repeats after that list none.
TEST(PathResolver, ExactHitsAndCachedHitsListNoFolder) {
    qftest::TempDir dir;
    dir.write("Data/lang.txt", "lang");
    dir.write("Data/Sounds/Click.ogg", "click");
    qftest::ScopedWorkingDir here(dir.path());

    // Only differences in the counter are checked, so reads made earlier in the process do not
    // matter.
    uint64_t before = Kest3::DirectoryReadsForTesting();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(contentsAt("Data/lang.txt"), "lang");
    EXPECT_EQ(Kest3::DirectoryReadsForTesting(), before) << "an exact path listed a folder";

    ASSERT_EQ(contentsAt("data/sounds/click.ogg"), "click");  // first time: lists what it must
    uint64_t afterFirst = Kest3::DirectoryReadsForTesting();
    EXPECT_GT(afterFirst, before);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(contentsAt("data/sounds/click.ogg"), "click");
    EXPECT_EQ(Kest3::DirectoryReadsForTesting(), afterFirst) << "a cached hit listed a folder";
}

// Pushing Sounds, Data and the root into the past means the write at the end gives Sounds a
// modification time different from the one seen when it was listed.
TEST(PathResolver, MissingNamesRelistOnlyFoldersThatChanged) {
    qftest::TempDir dir;
    dir.write("Data/Sounds/Click.ogg", "click");
    settle(dir.path() / "Data/Sounds");
    settle(dir.path() / "Data");
    settle(dir.path());
    qftest::ScopedWorkingDir here(dir.path());

    ASSERT_EQ(contentsAt("data/sounds/missing.ogg"), std::nullopt);
    uint64_t listed = Kest3::DirectoryReadsForTesting();
    // None of the three folders has changed since the first miss, so 20 repeated misses must read
    // no directory.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(contentsAt("data/sounds/missing.ogg"), std::nullopt);
    EXPECT_EQ(Kest3::DirectoryReadsForTesting(), listed) << "an unchanged folder was listed again";

    // The new file changes Sounds' modification time, so the next lookup relists it and finds
    // "Missing.OGG" under the lower-case spelling.
    dir.write("Data/Sounds/Missing.OGG", "now here");
    EXPECT_EQ(contentsAt("data/sounds/missing.ogg"), "now here");
}

// Three readers each sweep all 20 files 30 times, while a fourth thread creates 30 files in
// Pics_0, a folder the readers also resolve.
TEST(PathResolver, ThreadsResolveAndOpenTogether) {
    qftest::TempDir dir;
    const int kFiles = 20;
    for (int i = 0; i < kFiles; ++i) dir.write("Data/Pics_" + std::to_string(i) + "/Layer.PNG", std::to_string(i));
    qftest::ScopedWorkingDir here(dir.path());
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round) {
                for (int i = 0; i < kFiles; ++i) {
                    // Readers start at offsets 0, 7 and 14. For t=2, i=10: (10+14)%20 = 4, so
                    // "data/pics_4/layer.png" must read "4".
                    std::string path = "data/pics_" + std::to_string((i + t * 7) % kFiles) + "/layer.png";
                    // Failures are counted instead of asserted, so every thread runs to the end
                    // before the single check.
                    if (contentsAt(path) != std::to_string((i + t * 7) % kFiles)) ++failures;
                }
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 30; ++i) {
            auto file = GetFileSystem().Open("data/pics_0/new_" + std::to_string(i) + ".txt", "w");
            if (!file || file->Write("x", 1) != 1) ++failures;
        }
    });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // 31 = Layer.PNG plus the 30 new files, all placed in the existing Pics_0 rather than in a new
    // lower-case folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Data/Pics_0"),
                            std::filesystem::directory_iterator()), 31);
}

// Normalization turns backslashes into slashes and drops empty parts, "." parts and a trailing
// slash. It keeps "/" for the root, gives "." for empty input, and leaves ".." parts in place, so
// "a/../b" is unchanged.
TEST(PathResolver, NormalizesSeparatorsAndDots) {
    const std::pair<const char*, const char*> cases[] = {
        {"Data/lang.txt", "Data/lang.txt"},
        {"Data\\Music\\menu.ogg", "Data/Music/menu.ogg"},
        {"./Data//Music/./menu.ogg", "Data/Music/menu.ogg"},
        {"Data/Keyboard/", "Data/Keyboard"},
        {"/abs//x/", "/abs/x"},
        {"\\abs\\x", "/abs/x"},
        {"/", "/"},
        {".", "."},
        {"", "."},
        {"a/../b", "a/../b"},
    };
    for (const auto& [input, want] : cases) {
        EXPECT_EQ(Kest3::NormalizePath(input), want) << input;
    }
}

} // namespace
