/*
 * Forks a child whose stdout and stderr share one pipe, runs a function or execs a program in it,
 * and gathers all its output under a deadline. forkCollecting sets up the pipe and the fork;
 * collect reads in the parent until end of file or timeout, then reaps the child and fills
 * ChildResult.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qftest {
namespace {

ChildResult collect(pid_t pid, int readFd, int timeoutMs) {
    ChildResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char chunk[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd pfd{readFd, POLLIN, 0};
        // Polling in slices of at most 100 ms rechecks the deadline even when the child writes
        // nothing.
        int ready = poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready > 0) {
            ssize_t n = read(readFd, chunk, sizeof chunk);
            if (n > 0) {
                result.output.append(chunk, static_cast<size_t>(n));
                continue;
            }
            // End of file means every write end of the pipe is closed; a failed poll or read just
            // goes round again until the deadline.
            if (n == 0) break;
        }
    }
    close(readFd);
    int status = 0;
    // waitpid reaps the child in both cases, including one killed on timeout, so no zombie is
    // left.
    waitpid(pid, &status, 0);
    if (!result.timedOut && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return result;
}

// Forks with the child's stdout and stderr going into one pipe; the child runs `childBody`, whose
// result becomes its exit status.
ChildResult forkCollecting(const std::function<int()>& childBody, int timeoutMs) {
    int fds[2];
    // A failed pipe returns a default result: not exited, status -1.
    if (pipe(fds) != 0) return {};
    // Flushing all streams before fork keeps the child from writing the parent's buffered output a
    // second time.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        int status = childBody();
        // _exit skips the exit handlers copied from the parent, so stdio is flushed by hand first.
        std::fflush(nullptr);
        _exit(status);
    }
    // The parent must close its write end, or read would never see end of file.
    close(fds[1]);
    return collect(pid, fds[0], timeoutMs);
}

} // namespace

ChildResult runInChild(const std::function<int()>& body, int timeoutMs) {
    return forkCollecting(body, timeoutMs);
}

ChildResult runProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, const std::string& workDir, int timeoutMs) {
    return forkCollecting([&]() -> int {
        // 126 and 127 tell a failed chdir and a failed execv apart from the program's own status.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) return 126;
        // putenv runs in the child, so the test process's environment is unchanged.
        for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv does not search PATH, so program must be a path; on success it never returns.
        execv(program.c_str(), argv.data());
        return 127;
    }, timeoutMs);
}

} // namespace qftest
