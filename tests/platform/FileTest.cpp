/*
 * Exercises the engine's file layer against real files in temporary folders. It covers buffered
 * and direct reads and writes through IFile, opening rules, the size, existence and part-reading
 * helpers, reopening and directory listing. Most tests write known bytes with TempDir and open
 * them through GetFileSystem().Open. They compare what Read, Tell and GetSize report with those
 * bytes and with what stat sees on disk. The cases sit on both sides of 4096 bytes, where the
 * expectations switch between buffered and direct transfer; /dev/full supplies write failures, and
 * a child process gives up root so permission bits apply.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using Kest3::GetFileSystem;
using Kest3::IFile;

// Byte i is (i * 7 + 3) % 251, giving 3, 10, 17 and so on. The period of 251 does not divide 4096,
// so bytes read from the wrong block or offset differ unless they are off by a multiple of 251.
std::string patternBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    return bytes;
}

std::unique_ptr<IFile> openFile(const std::string& path, const char* mode) {
    return GetFileSystem().Open(path, mode);
}

struct ReadSequence {
    const char* name;
    std::vector<uint32_t> sizes;
};

// Each sequence opens the file afresh at 0. Every read must return its full size, and Tell must
// equal the running total, across the 4096-byte boundary and for a single 12000-byte read.
TEST(FileRead, SequencesReturnTheFileInOrderWithMatchingPositions) {
    const ReadSequence sequences[] = {
        {"small, large, small", {10, 5000, 10}},
        {"up to the buffer edge", {4095, 1, 1}},
        {"two whole blocks", {4096, 4096}},
        {"straddling the read-ahead", {1, 1, 4094, 3, 4000}},
        {"zero-byte reads change nothing", {0, 7, 0}},
        {"one large direct read", {12000}},
    };
    qftest::TempDir dir;
    std::string bytes = patternBytes(20000);
    std::string path = dir.write("data.bin", bytes);
    for (const ReadSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        auto file = openFile(path, "rb");
        ASSERT_TRUE(file);
        int64_t expected = 0;
        for (uint32_t size : sequence.sizes) {
            std::string got(size, '\0');
            ASSERT_EQ(file->Read(got.data(), size), size);
            EXPECT_EQ(got, bytes.substr(static_cast<size_t>(expected), size));
            expected += size;
            EXPECT_EQ(file->Tell(), expected);
        }
    }
}

// The same 10, 5000, 10 sequence written out with its positions, opened with "r" rather than "rb".
TEST(FileRead, TenThenFiveThousandThenTenGivePositions10_5010_5020) {
    qftest::TempDir dir;
    std::string bytes = patternBytes(8000);
    auto file = openFile(dir.write("a.bin", bytes), "r");
    ASSERT_TRUE(file);
    char buffer[5000];
    const uint32_t sizes[] = {10, 5000, 10};
    const int64_t positions[] = {10, 5010, 5020};
    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(file->Read(buffer, sizes[i]), sizes[i]);
        EXPECT_EQ(std::memcmp(buffer, bytes.data() + offset, sizes[i]), 0);
        offset += sizes[i];
        EXPECT_EQ(file->Tell(), positions[i]);
    }
}

// On a 100-byte file, a read returns only what lies before the end, and the next read returns 0.
TEST(FileRead, PastTheEndGivesWhatExistsThenZero) {
    struct Case {
        const char* name;
        int64_t start;
        uint32_t first;
    };
    const Case cases[] = {
        {"buffered read over the end", 90, 50},
        {"direct read over the end", 90, 5000},
        {"read starting at the end", 100, 10},
        {"read starting beyond the end", 150, 10},
    };
    qftest::TempDir dir;
    std::string bytes = patternBytes(100);
    std::string path = dir.write("short.bin", bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = openFile(path, "r");
        ASSERT_TRUE(file);
        file->Seek(c.start);
        std::vector<char> buffer(c.first);
        // This counts the bytes left from the start: start 90 reading 50 or 5000 gives 10, and
        // start 100 or 150 gives 0. min keeps substr inside the string for 150.
        uint32_t want = c.start < 100 ? static_cast<uint32_t>(100 - c.start) : 0;
        ASSERT_EQ(file->Read(buffer.data(), c.first), want);
        EXPECT_EQ(std::string(buffer.data(), want), bytes.substr(std::min<size_t>(100, c.start), want));
        EXPECT_EQ(file->Read(buffer.data(), c.first), 0u);
    }
}

// Seeking after a buffered read must drop the read-ahead. The targets jump backwards and forwards,
// sit on both sides of 4096, and reach 19990, where six bytes still fit before the end at 20000.
TEST(FileRead, SeekAfterBufferedReadsGivesFreshBytes) {
    qftest::TempDir dir;
    std::string bytes = patternBytes(20000);
    auto file = openFile(dir.write("s.bin", bytes), "r");
    ASSERT_TRUE(file);
    char buffer[16];
    ASSERT_EQ(file->Read(buffer, 10), 10u);
    const int64_t targets[] = {2, 9000, 4095, 4096, 0, 19990};
    for (int64_t target : targets) {
        SCOPED_TRACE(target);
        file->Seek(target);
        EXPECT_EQ(file->Tell(), target);
        ASSERT_EQ(file->Read(buffer, 6), 6u);
        EXPECT_EQ(std::string(buffer, 6), bytes.substr(static_cast<size_t>(target), 6));
    }
    // A position before the start cannot be reached; the file stays where it was.
    file->Seek(100);
    file->Seek(-5);
    EXPECT_EQ(file->Tell(), 100);
    ASSERT_EQ(file->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), bytes.substr(100, 3));
}

// "w" does not truncate: three bytes written over a ten-byte file leave its last seven in place.
TEST(FileWrite, WriteModeKeepsTheTailOfALongerFile) {
    qftest::TempDir dir;
    std::string path = dir.write("keep.txt", "abcdefghij");
    {
        auto file = openFile(path, "w");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->IsOpen(), 5u);
        EXPECT_EQ(file->Write("XYZ", 3), 3u);
    }
    EXPECT_EQ(qftest::readFile(path), "XYZdefghij");
}

// Flush puts the bytes on disk while the file is still open, and closing afterwards keeps them.
TEST(FileWrite, WriteModeCreatesAMissingFile) {
    qftest::TempDir dir;
    std::string path = dir.str() + "/new.dat";
    {
        auto file = openFile(path, "w");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Write("hello", 5), 5u);
        EXPECT_TRUE(file->Flush());
        EXPECT_EQ(qftest::readFile(path), "hello");
    }
    EXPECT_EQ(qftest::readFile(path), "hello");
}

TEST(FileWrite, ReadsAndWritesInterleavedKeepTheirPositions) {
    qftest::TempDir dir;
    std::string bytes = patternBytes(10000);
    std::string path = dir.write("mix.bin", bytes);
    {
        auto file = openFile(path, "w");
        ASSERT_TRUE(file);
        char buffer[16];
        ASSERT_EQ(file->Read(buffer, 10), 10u);   // leaves read-ahead behind the position
        ASSERT_EQ(file->Write("HELLO", 5), 5u);   // must land at 10, not after the read-ahead
        EXPECT_EQ(file->Tell(), 15);
        ASSERT_EQ(file->Read(buffer, 5), 5u);     // must see the file after the pending write
        EXPECT_EQ(std::string(buffer, 5), bytes.substr(15, 5));
        EXPECT_EQ(file->Tell(), 20);
        // Offsets 12 to 14 hold the last three letters written, so this read must see the write.
        file->Seek(12);
        ASSERT_EQ(file->Read(buffer, 3), 3u);
        EXPECT_EQ(std::string(buffer, 3), "LLO");
    }
    std::string after = qftest::readFile(path);
    std::string want = bytes;
    want.replace(10, 5, "HELLO");
    EXPECT_EQ(after, want);
}

// Size as stat sees it, or -1 if stat fails. It measures what reached the disk rather than what
// the file object reports.
off_t sizeOnDisk(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

TEST(FileWrite, SmallWritesWaitInTheBufferAndLargeOnesGoStraightOut) {
    struct Case {
        const char* name;
        std::vector<uint32_t> writes;
        off_t visibleBeforeClose;
    };
    // Taking the buffer as 4096 bytes, as these cases show: 4000 + 95 = 4095 stays pending, 4000 +
    // 96 fills the buffer and writes 4096, and 4000 + 100 writes 4096 and keeps 4 pending. 4097
    // goes out at once, and 10 then 5000 writes the 10 pending bytes before the 5000.
    const Case cases[] = {
        {"one small write stays buffered", {100}, 0},
        {"exactly one buffer stays buffered until full", {4000, 95}, 0},
        {"a full buffer is written", {4000, 96}, 4096},
        {"a full buffer and a bit", {4000, 100}, 4096},
        {"above 4096 goes direct", {4097}, 4097},
        {"pending bytes go first, then the direct write", {10, 5000}, 5010},
    };
    qftest::TempDir dir;
    std::string source = patternBytes(6000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.str() + "/w.bin";
        // Removed first because "w" keeps an existing file's tail, which would change the sizes.
        std::filesystem::remove(path);
        std::string expected;
        {
            auto file = openFile(path, "w");
            ASSERT_TRUE(file);
            for (uint32_t n : c.writes) {
                ASSERT_EQ(file->Write(source.data(), n), n);
                expected.append(source, 0, n);
            }
            EXPECT_EQ(sizeOnDisk(path), c.visibleBeforeClose);
            // GetSize counts pending bytes too, not only those on disk.
            EXPECT_EQ(file->GetSize(), static_cast<int64_t>(expected.size()));
        }
        EXPECT_EQ(qftest::readFile(path), expected);
    }
}

TEST(FileWrite, FailedWritesAreReportedAndStayFailed) {
    // /dev/full accepts the open and refuses every write with ENOSPC.
    auto file = openFile("/dev/full", "w");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("abc", 3), 3u);  // only buffered so far
    // The flush failure persists: every later write returns 0, whether buffered or direct.
    EXPECT_FALSE(file->Flush());
    EXPECT_EQ(file->Write("abc", 3), 0u);
    std::string big(5000, 'x');
    EXPECT_EQ(file->Write(big.data(), 5000), 0u);
    EXPECT_FALSE(file->Flush());
}

// A direct write that fails on its first byte returns 0, and the file then refuses a small write
// as well.
TEST(FileWrite, DirectWriteFailureGivesTheCountWritten) {
    auto file = openFile("/dev/full", "w");
    ASSERT_TRUE(file);
    std::string big(5000, 'x');
    EXPECT_EQ(file->Write(big.data(), 5000), 0u);
    EXPECT_EQ(file->Write("a", 1), 0u);
    EXPECT_FALSE(file->Flush());
}

// Opening gives null for missing paths, a file used as a folder, folders in either mode, append,
// empty and null modes, and an empty path. A good open keeps the path as given in GetName.
TEST(FileOpen, BadRequestsGiveNone) {
    qftest::TempDir dir;
    std::string present = dir.write("present.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case {
        const char* name;
        std::string path;
        const char* mode;
    };
    const Case cases[] = {
        {"missing file", dir.str() + "/absent.txt", "r"},
        {"missing folder in the path", dir.str() + "/nowhere/absent.txt", "r"},
        {"file used as a folder", present + "/inner.txt", "r"},
        {"folder for reading", dir.str() + "/folder", "r"},
        {"folder for writing", dir.str() + "/folder", "w"},
        {"append mode is not offered", present, "a"},
        {"empty mode", present, ""},
        {"empty path", "", "r"},
        {"new file in a missing folder", dir.str() + "/nowhere/new.txt", "w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openFile(c.path, c.mode), nullptr);
    }
    EXPECT_EQ(GetFileSystem().Open(present, nullptr), nullptr);
    auto ok = openFile(present, "rb");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->IsOpen(), 3u);
    EXPECT_EQ(ok->GetName(), present);
}

TEST(FileOpen, UnreadableFileGivesNone) {
    qftest::TempDir dir;
    std::string secret = dir.write("secret.txt", "hidden");
    std::string open = dir.write("open.txt", "visible");
    ::chmod(dir.str().c_str(), 0755);
    ::chmod(secret.c_str(), 0);
    ::chmod(open.c_str(), 0644);
    // Root reads every file, so the check runs as an unprivileged user.
    qftest::ChildResult result = qftest::runInChild([&] {
        // setgid comes before setuid because a process that has given up root can no longer change
        // its group. The return values 10 to 13 tell the parent which check failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        if (Kest3::FileExists(secret)) return 11;
        if (Kest3::FileSize(secret) != -1) return 12;
        if (!Kest3::FileExists(open)) return 13;
        return 0;
    });
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
}

// Missing files and folders both give size -1 and do not count as existing; an empty file has size
// 0.
TEST(FileHelpers, SizeExistsAndParts) {
    qftest::TempDir dir;
    std::string empty = dir.write("empty.bin", "");
    std::string some = dir.write("some.bin", "0123456789");
    std::filesystem::create_directory(dir.path() / "folder");
    struct SizeCase {
        std::string path;
        int64_t size;
        bool exists;
    };
    const SizeCase sizes[] = {
        {dir.str() + "/missing.bin", -1, false},
        {empty, 0, true},
        {some, 10, true},
        {dir.str() + "/folder", -1, false},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Kest3::FileSize(c.path), c.size);
        EXPECT_EQ(Kest3::FileExists(c.path), c.exists);
    }

    struct PartCase {
        const char* name;
        std::string path;
        uint32_t bytes;
        int64_t offset;
        bool ok;
        std::string want;  // the whole buffer afterwards, unread tail zeroed
    };
    // A part read succeeds only when all bytes are read. Otherwise the bytes it did get stay in
    // place and the rest of the buffer is zeroed, as the short read leaving 8 and 9 and then two
    // zeros shows.
    const PartCase parts[] = {
        {"inside", some, 4, 3, true, "3456"},
        {"up to the end", some, 3, 7, true, "789"},
        {"short read", some, 4, 8, false, std::string("89\0\0", 4)},
        {"beyond the end", some, 2, 20, false, std::string("\0\0", 2)},
        {"missing file", dir.str() + "/missing.bin", 2, 0, false, std::string("\0\0", 2)},
        {"negative offset", some, 2, -5, false, std::string("\0\0", 2)},
    };
    for (const PartCase& c : parts) {
        SCOPED_TRACE(c.name);
        std::string buffer(c.bytes, '#');
        EXPECT_EQ(Kest3::ReadFilePart(c.path, buffer.data(), c.bytes, c.offset), c.ok);
        EXPECT_EQ(buffer, c.want);
    }
}

TEST(FileHelpers, SizesBeyondTwoGibibytesAndPositionsBeyondFourAreExact) {
    qftest::TempDir dir;
    std::string path = dir.str() + "/sparse.bin";
    // 3 GiB + 17 exceeds 2^31, so a 32-bit signed size would overflow. ftruncate makes the file
    // sparse so no 3 GiB is written, and pwrite puts five known bytes at its very end.
    const int64_t size = 3LL * 1024 * 1024 * 1024 + 17;
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::pwrite(fd, "tail!", 5, size - 5), 5);
    ::close(fd);
    EXPECT_EQ(Kest3::FileSize(path), size);
    auto file = openFile(path, "r");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), size);
    file->Seek(size - 5);
    char tail[8];
    // Eight bytes are asked for but only five remain; Tell then equals the size exactly.
    ASSERT_EQ(file->Read(tail, 8), 5u);
    EXPECT_EQ(std::string(tail, 5), "tail!");
    EXPECT_EQ(file->Tell(), size);
}

TEST(FileHelpers, TimeCountsSecondsFrom1601) {
    qftest::TempDir dir;
    std::string path = dir.write("t.txt", "x");
    timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    auto file = openFile(path, "r");
    ASSERT_TRUE(file);
    // The expected value is the Unix seconds plus 11644473600, the count of seconds from the 1601
    // origin to the Unix epoch.
    EXPECT_EQ(file->GetTime(), 1000000000LL + 11644473600LL);
}

// Reopen gives a second file with its own position, starting where the first one was. Once the
// path is gone it still returns an object, but one that reports 0 from IsOpen and GetTime and
// transfers nothing.
TEST(FileReopen, GivesAnIndependentFileAtTheSamePosition) {
    qftest::TempDir dir;
    std::string bytes = patternBytes(9000);
    std::string path = dir.write("r.bin", bytes);
    auto file = openFile(path, "r");
    ASSERT_TRUE(file);
    char buffer[8];
    ASSERT_EQ(file->Read(buffer, 7), 7u);
    auto again = file->Reopen();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->IsOpen(), 3u);
    EXPECT_EQ(again->GetName(), path);
    EXPECT_EQ(again->Tell(), 7);
    ASSERT_EQ(again->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), bytes.substr(7, 4));
    ASSERT_EQ(file->Read(buffer, 2), 2u);  // the first file did not move
    EXPECT_EQ(std::string(buffer, 2), bytes.substr(7, 2));

    std::filesystem::remove(path);
    auto gone = file->Reopen();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->IsOpen(), 0u);
    EXPECT_EQ(gone->GetTime(), 0);
    EXPECT_EQ(gone->Read(buffer, 2), 0u);
    EXPECT_EQ(gone->Write("x", 1), 0u);
}

// Keeps only the names, so a listing can be compared with a plain list.
std::vector<std::string> names(const std::vector<Kest3::DirectoryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.name);
    return out;
}

// Listings start with "." and "..", and they flag directories. For a missing folder the call
// returns false and leaves the vector empty. The expected order ignores case as if names were
// lowercased, so '_' comes before letters, and on a tie A.txt comes before a.txt.
TEST(ListDirectory, EmptyMissingAndSorted) {
    qftest::TempDir dir;
    std::filesystem::create_directory(dir.path() / "empty");
    std::vector<Kest3::DirectoryEntry> entries;
    EXPECT_TRUE(GetFileSystem().ListDirectory(dir.str() + "/empty", entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(entries[0].isDirectory, 1);

    entries.clear();
    EXPECT_FALSE(GetFileSystem().ListDirectory(dir.str() + "/missing", entries));
    EXPECT_TRUE(entries.empty());

    dir.write("full/b.txt", "");
    dir.write("full/A.txt", "");
    dir.write("full/c", "");
    dir.write("full/a.txt", "");
    dir.write("full/_x", "");
    std::filesystem::create_directory(dir.path() / "full" / "D");
    entries.clear();
    EXPECT_TRUE(GetFileSystem().ListDirectory(dir.str() + "/full", entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{".", "..", "_x", "A.txt", "a.txt", "b.txt", "c", "D"}));
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.isDirectory, entry.name == "." || entry.name == ".." || entry.name == "D");
    }
}

} // namespace
