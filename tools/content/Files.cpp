/*
 * Saves a byte string as a file, creating parent folders first. Success is judged from the stream
 * state after close, so open, write and flush failures all return false.
 */
#include "content/Files.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace qfcontent {

bool writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::printf("cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace qfcontent
