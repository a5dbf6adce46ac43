/*
 * Exercises the 92-byte save file through RUV::WriteSaveFile, RUV::ReadSaveFile and
 * RUV::EncodeSave, with the global Profiles() state as both the source of every write and the
 * target of every read. Each case runs in its own temporary working directory, so the relative
 * save name lands there. The byte checks follow the layout the first case spells out: three
 * 24-byte slots, then little-endian words at 72, 76 and 88 and floats at 80 and 84. Failure cases
 * place obstacles at the save name or at its temporary name, then check the file, memory and
 * console lines.
 */
#include "game/SaveFile.h"
#include "game/SaveFormat.h"

#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using RUV::Profiles;

// Reads the save from the fixture's folder, which is where the game writes it, since the working
// directory points there.
std::string saveBytes(const qftest::TempDir& dir) {
    return qftest::readFile(dir.path() / RUV::kSaveFileName);
}

// Copies an encoded image into a string so it compares byte for byte with file contents and can be
// cut with substr.
std::string imageBytes(const RUV::SaveImage& image) {
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// Assembles a little-endian 32-bit value, passing each char through uint8_t first so bytes of 0x80
// and up are not sign-extended. Example: ff ff ff ff gives 0xffffffff, returned as -1.
int32_t intAt(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// Profiles() is global, so it is reset on both sides of each case. dir is declared before cwd so
// the folder exists when the working directory moves into it, and cwd is destroyed first, so the
// process leaves the folder before it is removed.
class SaveFile : public ::testing::Test {
protected:
    void SetUp() override { Profiles() = RUV::GameProfiles(); }
    void TearDown() override { Profiles() = RUV::GameProfiles(); }

    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(SaveFile, FirstWriteWithoutFileHasEmptySlotsAndNoProfile) {
    EXPECT_FALSE(RUV::ReadSaveFile());
    Profiles().options.soundVolume = 0.5f;  // an options change is what triggers the first write
    ASSERT_TRUE(RUV::WriteSaveFile());

    std::string bytes = saveBytes(dir);
    // 3 slots of 24 bytes make 72, and 20 more bytes follow: words at 72 and 76, floats at 80 and
    // 84, and a word at 88.
    ASSERT_EQ(bytes.size(), 92u);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        for (int i = 0; i < 15; ++i) EXPECT_EQ(bytes[slot * 24 + i], 0);
        // Byte 15 of a slot is the empty flag, which is 1 while the slot is unused.
        EXPECT_EQ(bytes[slot * 24 + 15], 1);
        EXPECT_EQ(intAt(bytes, slot * 24 + 16), 0);
        EXPECT_EQ(intAt(bytes, slot * 24 + 20), 0);
    }
    EXPECT_EQ(intAt(bytes, 72), 1);
    EXPECT_EQ(intAt(bytes, 76), 0);
    float music, sound;
    std::memcpy(&music, bytes.data() + 80, 4);
    std::memcpy(&sound, bytes.data() + 84, 4);
    EXPECT_FLOAT_EQ(music, 0.8f);
    EXPECT_FLOAT_EQ(sound, 0.5f);
    // With no profile chosen, the word at 88 is -1.
    EXPECT_EQ(intAt(bytes, 88), -1);
    // A successful write must not leave its temporary file beside the save.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Kest3_Backup_Save.dat.tmp"));
}

TEST_F(SaveFile, FifteenCharacterNameReadsBackWhole) {
    const std::string name = "Abcdefghij_1234";
    ASSERT_EQ(name.size(), 15u);
    Profiles().slots[2].setName(name);
    Profiles().slots[2].empty = 0;
    Profiles().slots[2].stepValue = 7;
    ASSERT_TRUE(RUV::WriteSaveFile());

    // Clearing Profiles() before the read makes the check depend on the file alone.
    Profiles() = RUV::GameProfiles();
    ASSERT_TRUE(RUV::ReadSaveFile());
    EXPECT_EQ(Profiles().slots[2].slotName(), name);
    EXPECT_EQ(Profiles().slots[2].stepValue, 7);
    // A longer name is cut to the field, never spilling into the empty flag.
    Profiles().slots[0].setName("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Profiles().slots[0].slotName(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Profiles().slots[0].empty, 1);
}

TEST_F(SaveFile, SaveWithoutCurrentProfileKeepsSlotsUntouched) {
    RUV::SaveFormat format;
    // Called while currentProfile is still unset from the fixture reset: the location record
    // changes and the file is written, yet every slot's word at offset 16 stays 0.
    format.save(9, 100, 1);
    EXPECT_EQ(Profiles().location.stepValue, 10);
    std::string bytes = saveBytes(dir);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(intAt(bytes, slot * 24 + 16), 0);
}

TEST_F(SaveFile, ConsoleLinesOfWriteAndRead) {
    qftest::CaptureStdout out;
    ASSERT_TRUE(RUV::WriteSaveFile());
    ASSERT_TRUE(RUV::ReadSaveFile());
    EXPECT_EQ(out.text(),
              "SAVE SIZE 92\nDziala\nUdalo sie zapisac\n"
              "SAVE SIZE TO READ 92\nDziala begin\nDziala end\n");
}

// A failed read touches no options, so the value set beforehand survives.
TEST_F(SaveFile, MissingFileReadChangesNothingAndSaysOnlyTheSize) {
    Profiles().options.musicVolume = 0.25f;
    qftest::CaptureStdout out;
    EXPECT_FALSE(RUV::ReadSaveFile());
    EXPECT_EQ(out.text(), "SAVE SIZE TO READ 92\n");
    EXPECT_FLOAT_EQ(Profiles().options.musicVolume, 0.25f);
}

// Files of the wrong length: shorter ones are treated as no file; a longer one is read from its start.
TEST_F(SaveFile, FileLengthDecidesWhetherItIsRead) {
    // Only slot 0 and two option fields differ from the defaults, so each case can tell a read
    // from no read by those three values.
    RUV::ProfileTable slots;
    slots[0].setName("Zed");
    slots[0].empty = 0;
    RUV::OptionsRecord options;
    options.displayMode = 2;
    options.currentProfile = 0;
    const std::string full = imageBytes(RUV::EncodeSave(slots, options));

    struct Case { const char* what; std::string bytes; bool read; };
    const Case cases[] = {
        {"empty file", "", false},
        {"one byte", full.substr(0, 1), false},
        {"torn at 91", full.substr(0, 91), false},
        {"exact", full, true},
        {"trailing bytes", full + "junk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset in each case stops an earlier successful read from making a later failed one
        // look successful.
        Profiles() = RUV::GameProfiles();
        dir.write(RUV::kSaveFileName, c.bytes);
        EXPECT_EQ(RUV::ReadSaveFile(), c.read);
        EXPECT_EQ(Profiles().options.displayMode, c.read ? 2 : 0);
        EXPECT_EQ(Profiles().options.currentProfile, c.read ? 0 : -1);
        EXPECT_EQ(Profiles().slots[0].slotName(), c.read ? "Zed" : "");
    }
}

TEST_F(SaveFile, OutOfRangeOptionsAreClamped) {
    struct Case { int32_t mode, index, wantMode, wantIndex; };
    // Display mode is kept within 0..3 and the profile index within -1..2, and each is reset on
    // its own: {2, 1000} keeps mode 2 but gives index -1.
    const Case cases[] = {
        {0, -1, 0, -1}, {3, 2, 3, 2}, {1, 0, 1, 0},
        {4, 3, 0, -1}, {-1, -2, 0, -1}, {INT32_MAX, INT32_MIN, 0, -1}, {2, 1000, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "," << c.index);
        RUV::OptionsRecord options;
        options.displayMode = c.mode;
        options.currentProfile = c.index;
        dir.write(RUV::kSaveFileName, imageBytes(RUV::EncodeSave(RUV::ProfileTable(), options)));
        ASSERT_TRUE(RUV::ReadSaveFile());
        EXPECT_EQ(Profiles().options.displayMode, c.wantMode);
        EXPECT_EQ(Profiles().options.currentProfile, c.wantIndex);
    }
}

TEST_F(SaveFile, NameWithoutTerminatorInDamagedSlotStaysWithinField) {
    std::string bytes(92, '\0');
    for (int i = 0; i < 24; ++i) bytes[i] = 'x';  // name, flag and location all non-zero
    dir.write(RUV::kSaveFileName, bytes);
    ASSERT_TRUE(RUV::ReadSaveFile());
    // The read still succeeds, and the name stops at 15 characters even though no zero byte ends
    // it.
    EXPECT_EQ(Profiles().slots[0].slotName(), std::string(15, 'x'));
}

// A write that cannot complete says so and leaves both the file and the in-memory state as they were.
TEST_F(SaveFile, FailedWriteKeepsOldFile) {
    Profiles().slots[0].setName("Old");
    Profiles().slots[0].empty = 0;
    ASSERT_TRUE(RUV::WriteSaveFile());
    const std::string old = saveBytes(dir);

    struct Case { const char* what; void (*arrange)(const std::filesystem::path&); };
    const Case cases[] = {
        // Every byte is accepted by stdio but the device refuses them on flush.
        {"disk full on flush", [](const std::filesystem::path& d) {
             std::filesystem::create_symlink("/dev/full", d / "Kest3_Backup_Save.dat.tmp");
         }},
        // The temporary file cannot be created.
        {"temporary name taken by a folder", [](const std::filesystem::path& d) {
             std::filesystem::create_directory(d / "Kest3_Backup_Save.dat.tmp");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(dir.path());
        Profiles().slots[0].setName("New");
        qftest::CaptureStdout out;
        EXPECT_FALSE(RUV::WriteSaveFile());
        EXPECT_EQ(out.text(), "SAVE SIZE 92\nDziala\nNie udalo sie zapisac\n");
        EXPECT_EQ(saveBytes(dir), old);
        // A failed write does not roll back memory: the name set before the write remains.
        EXPECT_EQ(Profiles().slots[0].slotName(), "New");
        // Clears the obstacle before the next case. On the symlink this removes the link, not
        // /dev/full.
        std::filesystem::remove_all(dir.path() / "Kest3_Backup_Save.dat.tmp");
        Profiles().slots[0].setName("Old");
    }
}

TEST_F(SaveFile, RenameOntoFolderFails) {
    std::filesystem::create_directory(dir.path() / RUV::kSaveFileName);
    qftest::CaptureStdout out;
    EXPECT_FALSE(RUV::WriteSaveFile());
    EXPECT_NE(out.text().find("Nie udalo sie zapisac\n"), std::string::npos);
    // Even when the write fails, no temporary file is left beside the save.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Kest3_Backup_Save.dat.tmp"));
    // The next write tries again and succeeds once the obstacle is gone.
    std::filesystem::remove(dir.path() / RUV::kSaveFileName);
    EXPECT_TRUE(RUV::WriteSaveFile());
}

} // namespace
