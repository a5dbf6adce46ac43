/*
 * fsync wrappers for a file and for its directory; both retry while a signal interrupts the call.
 */
#include "engine/platform/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Kest3 {

bool FlushToDisk(std::FILE* file) {
    if (!file || std::fflush(file) != 0) return false;
    int fd = fileno(file);
    if (fd < 0) return false;
    int result;
    do {
        result = fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool SyncDirectory(const char* directory) {
    int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result;
    do {
        result = fsync(fd);
    } while (result != 0 && errno == EINTR);
    // The descriptor is closed on success and on failure alike; the result was taken before close.
    close(fd);
    return result == 0;
}

} // namespace Kest3
