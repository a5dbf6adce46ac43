/*
 * Swaps file descriptor 1 for a fresh temporary file for the object's lifetime and reads that file
 * back on demand; because the swap happens at descriptor level, output from any code in the
 * process lands there.
 */
#include "support/CaptureStdout.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace qftest {

CaptureStdout::CaptureStdout() {
    char pattern[] = "/tmp/qfstdout-XXXXXX";
    captureFd_ = mkstemp(pattern);
    path_ = pattern;
    // Flushing first keeps text buffered before the capture from ending up in it.
    std::fflush(stdout);
    savedFd_ = dup(STDOUT_FILENO);
    dup2(captureFd_, STDOUT_FILENO);
}

CaptureStdout::~CaptureStdout() {
    // Flushing before the swap back puts pending output into the capture file, not the terminal.
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    close(captureFd_);
    unlink(path_.c_str());
}

std::string CaptureStdout::text() {
    std::fflush(stdout);
    std::string all;
    char chunk[4096];
    ssize_t n;
    off_t offset = 0;
    // pread from offset zero leaves the file position shared with descriptor 1 untouched, so later
    // writes still append after earlier ones.
    while ((n = pread(captureFd_, chunk, sizeof chunk, offset)) > 0) {
        all.append(chunk, static_cast<size_t>(n));
        offset += n;
    }
    return all;
}

} // namespace qftest
