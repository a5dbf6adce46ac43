/*
 * Registers the dialog step under the story command name RunDialog.
 */
#include "game/story/DialogOld.h"
#include "game/story/StoryRegistry.h"

namespace RUV {

void StoryRegistry::registerDialog() {
    registerStep("RunDialog", std::make_unique<DialogOld>());
}

} // namespace RUV
