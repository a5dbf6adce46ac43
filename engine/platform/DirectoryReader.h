#pragma once
#include <dirent.h>

namespace Kest3 {

// readdir for the file layer; every call is counted for DirectoryReadsForTesting.
struct dirent* ReadDirectoryCounted(DIR* directory);

} // namespace Kest3
