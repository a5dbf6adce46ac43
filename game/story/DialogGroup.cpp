#include "game/story/StoryRegistry.h"

namespace RUV {

// The dialog scene, "RunDialog" (`RUV::DialogOld`), is entered here once it exists; until then a
// "RunDialog" line is reported and skipped.
void StoryRegistry::registerDialog() {}

} // namespace RUV
