// The peak resident memory of the game over the whole demo: the real program on the demo the build
// wrote, played from a new profile to the story's end by the whole-demo playthrough's own stages
// (input through the X server, as a player gives it), and the kernel's high-water mark (VmHWM) of the
// game process read when the story is over, before the window closes. One run takes some minutes.
// Run under xvfb-run from the build folder: bench/bench_whole_demo.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "StoryStages.h"
#include "support/BuiltDemo.h"
#include "support/TempDir.h"

namespace {

long peakResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::printf("needs an X display: run under xvfb-run\n");
        return 1;
    }
    // The game and the demo the build wrote; ctest sets these for the tests, a bench run finds them in
    // the build folder. Absolute: the game starts in the demo's copy.
    setenv("QF_BINARY_DIR", std::filesystem::absolute(".").c_str(), 0);
    setenv("QF_DEMO_DIR", (qfe2e::binaryDir() + "/packaging/demo").c_str(), 0);
    qftest::TempDir dir;
    const std::string failure = qftest::copyBuiltDemo(dir.path());
    if (!failure.empty()) {
        std::printf("%s", failure.c_str());
        return 1;
    }
    qfe2e::SeedProfile none[3] = {};
    dir.write(qfe2e::kSaveFile, qfe2e::encodeSave(none, {}));
    const qfe2e::MenuLayout layout(dir.path());
    const std::vector<qfe2e::Stage> stages = qfe2e::wholeDemoStages(layout, dir.path());

    qfe2e::Session session;
    const std::string problem = qfe2e::startGame(session, dir.path());
    if (!problem.empty()) {
        std::printf("the game did not start:\n%s\n", problem.c_str());
        return 1;
    }
    const std::string report = qfe2e::runStages(session, stages, dir.path() / "failures");
    const long peakKiB = peakResidentKiB(session.game.pid());
    qfe2e::runStages(session, {qfe2e::closeWindowStage()}, dir.path() / "failures");
    if (!report.empty()) {
        std::printf("the playthrough stopped before the story's end (peak so far %ld KiB):\n%s\n", peakKiB,
                    report.substr(0, 2000).c_str());
        return 1;
    }
    std::printf("whole demo, peak resident memory of the game (VmHWM): %ld KiB (%.1f MiB)\n", peakKiB,
                double(peakKiB) / 1024.0);
    return 0;
}
