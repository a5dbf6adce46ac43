// quenfold-check DIR [--json] [--fix-case [--apply]]: checks a game folder's content before a release.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "check/Checker.h"

namespace {

// Exit code 2 marks a usage error, the same code as a folder without a game.
int usage() {
    std::printf("usage: quenfold-check DIR [--json] [--fix-case [--apply]]\n");
    return 2;
}

// The game's readers print their own console lines while they read; the checker reports through its
// findings instead, so those lines are kept off its output.
QuenfoldCheck::CheckResult checkQuietly(const std::string& dir) {
    // Flushing before the swap keeps text printed earlier from being buffered and then thrown away
    // into /dev/null.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY);
    // Output is redirected only when both descriptors opened; otherwise the check runs with the
    // readers' lines visible.
    if (saved >= 0 && sink >= 0) ::dup2(sink, STDOUT_FILENO);
    QuenfoldCheck::CheckResult result = QuenfoldCheck::CheckGame(dir);
    // Flushed again before restoring, so anything the readers left buffered goes to /dev/null and
    // not to the checker's own output.
    std::fflush(stdout);
    if (saved >= 0) {
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
    }
    if (sink >= 0) ::close(sink);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    bool json = false, fixCase = false, apply = false;
    // Options may come in any order; an unknown option starting with '-' or a second directory
    // ends with usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) json = true;
        else if (std::strcmp(argv[i], "--fix-case") == 0) fixCase = true;
        else if (std::strcmp(argv[i], "--apply") == 0) apply = true;
        else if (argv[i][0] == '-' || !dir.empty()) return usage();
        else dir = argv[i];
    }
    // --apply is accepted only together with --fix-case.
    if (dir.empty() || (apply && !fixCase)) return usage();

    QuenfoldCheck::KeepFreedMemoryForReuse();
    const QuenfoldCheck::CheckResult result = checkQuietly(dir);
    if (result.outcome == QuenfoldCheck::Outcome::NoGame) {
        if (json) std::printf("{\"error\":\"no Data folder with a lang.txt\"}\n");
        else std::printf("%s: no Data folder with a lang.txt\n", dir.c_str());
        return 2;
    }
    // In --fix-case mode no findings are printed. Without --apply the renames are only listed and
    // the exit code is 0; with it, the exit code tells whether every rename was done.
    if (fixCase) {
        if (apply) {
            std::string log;
            const bool done = QuenfoldCheck::ApplyRenames(dir, result.renames, log);
            std::fputs(log.c_str(), stdout);
            return done ? 0 : 1;
        }
        for (const QuenfoldCheck::Rename& rename : result.renames)
            std::printf("rename %s -> %s\n", rename.from.c_str(), rename.to.c_str());
        return 0;
    }
    if (json) {
        std::printf("%s\n", result.report.json().c_str());
    } else {
        for (const QuenfoldCheck::Finding& finding : result.report.findings()) std::printf("%s\n", finding.line().c_str());
        std::printf("%s\n", result.report.summary().c_str());
    }
    // The exit code is the integer value of the outcome.
    return static_cast<int>(result.outcome);
}
