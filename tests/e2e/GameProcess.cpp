/*
 * Runs a program as a child process through fork and execv, with its stdout and stderr sent into
 * one pipe. A reader thread started by start appends everything from the pipe to output_ under
 * mutex_ and signals changed_. waitForText sleeps on changed_, while running, waitForExit and
 * endDescription poll the child's status with waitpid on the calling thread. start must be called
 * before any of these. The reader thread is joined only once the child is reaped, or in the
 * destructor after a still-running child has been killed.
 */
#include "GameProcess.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace qfe2e {

// A blocking reap after SIGKILL leaves no zombie behind. The reader then ends because the child's
// end of the pipe is closed.
GameProcess::~GameProcess() {
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (reader_.joinable()) reader_.join();
}

bool GameProcess::start(const std::string& program, const std::string& workDir, const std::vector<std::string>& env,
                        const std::vector<std::string>& args) {
    // argv is built before fork, so the child only uses pointers that are already prepared. execv
    // takes non-const strings, hence the const_cast.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid_ == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        // Both streams go into the same pipe, so output_ keeps their lines in the order the child
        // wrote them.
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        // The two exit statuses let a failed chdir (126) be told apart from a failed execv (127)
        // in waitForExit or endDescription.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        // putenv keeps the pointer it is given. That is valid here because the child's copy of
        // `env` lasts until execv.
        for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file and the reader
    // thread would never finish.
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] { readOutput(fd); });
    return true;
}

void GameProcess::readOutput(int fd) {
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        // End of file or a read error both end the reading.
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(chunk, size_t(n));
        changed_.notify_all();
    }
    close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting outputClosed_ lets waitForText stop waiting once no more output can arrive.
    outputClosed_ = true;
    changed_.notify_all();
}

std::string GameProcess::output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

std::optional<size_t> GameProcess::waitForText(const std::string& text, std::chrono::milliseconds timeout,
                                               size_t from) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<size_t> found;
    changed_.wait_for(lock, timeout, [&] {
        size_t at = output_.find(text, std::min(from, output_.size()));
        // The result is the position just after the match. For example, "ready" found at 10 gives
        // 15.
        if (at != std::string::npos) found = at + text.size();
        return found.has_value() || outputClosed_;
    });
    return found;
}

void GameProcess::reap(bool block) {
    if (pid_ <= 0 || reaped_) return;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so nothing is recorded then.
    pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_) {
        reaped_ = true;
        rawStatus_ = status;
    }
}

bool GameProcess::running() {
    reap(false);
    return pid_ > 0 && !reaped_;
}

std::string GameProcess::endDescription() {
    if (running()) return "still running";
    if (WIFEXITED(rawStatus_)) return "exited with status " + std::to_string(WEXITSTATUS(rawStatus_));
    if (WIFSIGNALED(rawStatus_)) return "ended by signal " + std::to_string(WTERMSIG(rawStatus_));
    return "ended";
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A timeout, or a child ended by a signal, gives none.
    if (!reaped_ || !WIFEXITED(rawStatus_)) return std::nullopt;
    if (reader_.joinable()) reader_.join(); // the output is complete once the child is gone
    return WEXITSTATUS(rawStatus_);
}

} // namespace qfe2e
