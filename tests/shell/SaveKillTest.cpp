/*
 * Forks a child that saves in an endless loop, alternating between two known states. The parent
 * kills it with SIGKILL after a random delay and checks that the file on disk is always one of the
 * two complete images and still reads back. The delay range comes from timing 20 real saves first,
 * and a fixed seed keeps the rounds repeatable.
 */
#include "game/SaveFile.h"

#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using RUV::Profiles;

// Builds a state that differs per generation: slot generation % 3 gets a name, a step value and a
// play time, and becomes the current profile. For example, generation 1 fills slot 1 with a
// 15-character name, step 1 and play time 1000.
void setGeneration(int generation) {
    Profiles() = RUV::GameProfiles();
    RUV::ProfileSlot& slot = Profiles().slots[generation % 3];
    slot.setName(generation % 2 ? "Odd_generation1" : "Even");
    slot.empty = 0;
    slot.stepValue = generation;
    slot.playTime = generation * 1000;
    Profiles().options.currentProfile = generation % 3;
}

std::string imageOf(int generation) {
    setGeneration(generation);
    RUV::SaveImage image = RUV::EncodeSave(Profiles().slots, Profiles().options);
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// A writer killed at any moment of a save leaves either the previous file or the new one, whole.
TEST(SaveFileCrash, KilledWriterNeverLeavesTornFile) {
    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd(dir.path());
    const std::string images[2] = {imageOf(0), imageOf(1)};

    // Scale the kill delays to how long one save takes on this disk.
    qftest::CaptureStdout quiet;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        setGeneration(i % 2);
        ASSERT_TRUE(RUV::WriteSaveFile());
    }
    auto perSave = (std::chrono::steady_clock::now() - start) / 20;
    // The delay reaches up to four save durations plus 1 ms. For example, 250 us per save gives
    // delays of 0 to 2000 us.
    const long maxDelayUs =
        4 * std::chrono::duration_cast<std::chrono::microseconds>(perSave).count() + 1000;

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, maxDelayUs);
    int seen[2] = {0, 0};
    for (int round = 0; round < 150; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child silences stdout and writes forever, so it ends only by the kill.
        if (child == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            for (int generation = round + 1;; ++generation) {
                setGeneration(generation % 2);
                RUV::WriteSaveFile();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The timing loop already left a whole file, so a kill that lands before the child's first
        // write still finds a complete image.
        std::string bytes = qftest::readFile(dir.path() / RUV::kSaveFileName);
        ASSERT_EQ(bytes.size(), 92u) << "round " << round;
        bool old = bytes == images[0], fresh = bytes == images[1];
        ASSERT_TRUE(old || fresh) << "round " << round << ": torn save file";
        ++seen[fresh ? 1 : 0];

        Profiles() = RUV::GameProfiles();
        ASSERT_TRUE(RUV::ReadSaveFile());
    }
    // Kills landed both before and after completed saves, so both outcomes were really exercised.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

} // namespace
