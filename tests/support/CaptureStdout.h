#pragma once
#include <string>

namespace qftest {

// Redirects the process's standard output (file descriptor 1) into a pipe-backed file while alive,
// so console lines written by printf, puts or the engine log can be checked.
class CaptureStdout {
public:
    CaptureStdout();
    ~CaptureStdout();
    CaptureStdout(const CaptureStdout&) = delete;
    CaptureStdout& operator=(const CaptureStdout&) = delete;

    // Everything written so far (flushes stdout first).
    std::string text();

private:
    int savedFd_ = -1;
    int captureFd_ = -1;
    std::string path_;
};

} // namespace qftest
