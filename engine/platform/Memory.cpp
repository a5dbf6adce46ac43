/*
 * Raises glibc's heap trim threshold, clamped to the int range mallopt accepts.
 */
#include "engine/platform/Memory.h"

#include <malloc.h>

#include <climits>

namespace Kest3 {

void KeepFreedMemory(unsigned long keepBytes) {
    mallopt(M_TRIM_THRESHOLD, keepBytes > INT_MAX ? INT_MAX : int(keepBytes));
}

} // namespace Kest3
