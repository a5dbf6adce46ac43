#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qfe2e {

// The game (or any program) running as a child process in its own working directory. Everything it
// writes to stdout and stderr is collected while it runs, so stages can wait for console lines and a
// failure can show the whole output. The destructor kills a child that is still running.
class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // `env` entries ("NAME=value") are added to this process's environment; `args` follow the program's
    // name on its command line.
    bool start(const std::string& program, const std::string& workDir, const std::vector<std::string>& env,
               const std::vector<std::string>& args = {});
    pid_t pid() const { return pid_; }

    std::string output() const;
    // Waits until `text` appears in the output at or after `from` (a position in the output); returns the
    // position just after it, or none on timeout or when the process ended without printing it.
    std::optional<size_t> waitForText(const std::string& text, std::chrono::milliseconds timeout, size_t from = 0);
    // The exit status once the process has ended by itself; none on timeout or when a signal ended it.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    // "still running", "exited with status N" or "ended by signal N", for failure messages.
    std::string endDescription();

private:
    void readOutput(int fd);
    void reap(bool block);

    pid_t pid_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;        // guards output_ and outputClosed_
    std::condition_variable changed_; // signalled on new output and at end of output
    std::string output_;              // guarded by mutex_
    bool outputClosed_ = false;       // guarded by mutex_
    bool reaped_ = false;             // main thread only
    int rawStatus_ = 0;               // main thread only
};

} // namespace qfe2e
