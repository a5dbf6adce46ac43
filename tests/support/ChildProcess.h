#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qftest {

struct ChildResult {
    bool exited = false;   // ended through exit/_exit (not a signal, not the timeout)
    int status = -1;       // exit status when `exited`
    bool timedOut = false;
    std::string output;    // everything the child wrote to stdout and stderr
};

// Runs `body` in a forked child (its return value is the exit status) and collects its output.
// The child is killed after `timeoutMs`.
ChildResult runInChild(const std::function<int()>& body, int timeoutMs = 20000);

// Starts a program with arguments and environment additions ("NAME=value"), in `workDir`.
ChildResult runProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, const std::string& workDir,
                       int timeoutMs = 20000);

} // namespace qftest
