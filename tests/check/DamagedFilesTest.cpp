// Every kind of file the game reads, cut short, with bytes flipped or emptied: the check tells of it and
// finishes, never crashes or hangs.
#include <gtest/gtest.h>

#include "DemoCopy.h"
#include "check/Checker.h"
#include "content/XmWriter.h"
#include "support/ChildProcess.h"

namespace qfcheck {
namespace {

const char* const kFiles[] = {
    "Data/lang.txt",          "Data/game.txt",         "Data/startup.txt",   "Data/pier_talk.txt",
    "Data/Lighthouse/layers_PK.txt", "Data/Pier/paths.txt", "Data/Lighthouse/shell.png", "Data/Music/harbour.ogg",
    "Data/Music/tide.wav",    "Data/font.data",        "Data/font.png",      "Kest3_Backup_Save.dat",
    "Data/Music/gale.xm",
};

enum class Damage { Truncated, Flipped, Emptied };

std::string damaged(const std::string& bytes, Damage damage) {
    switch (damage) {
    case Damage::Truncated: return bytes.substr(0, bytes.size() / 2);
    case Damage::Emptied: return {};
    case Damage::Flipped: {
        std::string out = bytes;
        // Past the first few bytes, so the damage is inside the content and not only in a signature.
        for (std::size_t i = 16; i < out.size(); i += 7) out[i] = static_cast<char>(out[i] ^ 0x5A);
        return out;
    }
    }
    return bytes;
}

const char* damageName(Damage damage) {
    return damage == Damage::Truncated ? "truncated" : damage == Damage::Flipped ? "flipped" : "emptied";
}

TEST(DamagedFiles, EachGivesALineAndNoCrash) {
    ASSERT_FALSE(BuiltDemo().empty()) << "the build wrote no demo";
    const std::vector<std::string> baseline = FindingLines(BuiltDemo());
    for (const char* file : kFiles) {
        for (Damage damage : {Damage::Truncated, Damage::Flipped, Damage::Emptied}) {
            SCOPED_TRACE(std::string(file) + " " + damageName(damage));
            qftest::TempDir dir;
            CopyDemo(dir);
            // The demo has no save file and no module music; valid ones are damaged like the rest.
            WriteText(dir.str() + "/Kest3_Backup_Save.dat", std::string(92, '\0'));
            WriteText(dir.str() + "/Data/Music/gale.xm", qfcontent::encodeSmallXm());
            ASSERT_TRUE(ReplaceInFile(dir.str() + "/Data/game.txt", "<StopMusic>", "<StopMusic>\n<RunMusic=gale.xm Instant>"));
            const std::string path = dir.str() + "/" + file;
            WriteText(path, damaged(ReadText(path), damage));

            // In a child, so a crash or a hang fails this case alone.
            qftest::ChildResult run = qftest::runInChild(
                [&] {
                    const std::vector<std::string> lines = NewLines(baseline, FindingLines(dir.str()));
                    for (const std::string& line : lines) std::printf("FINDING %s\n", line.c_str());
                    return lines.empty() ? 3 : 0;
                },
                60000);
            ASSERT_TRUE(run.exited) << (run.timedOut ? "hung" : "crashed") << "\n" << run.output;
            EXPECT_EQ(run.status, 0) << "no line tells of the damage";
        }
    }
}

} // namespace
} // namespace qfcheck
