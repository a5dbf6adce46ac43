/*
 * Watches the talk on the pier from the demo's own files. It first waits for the centre pixel of
 * the keeper's portrait layer to appear, then, in full screen, moves and parks the captured
 * pointer. Finally it waits for the first text layer of the dialog interface to show the whole
 * line.
 */
#include "DialogRun.h"

#include <chrono>
#include <vector>

#include "CapturedPointer.h"
#include "LayerSpots.h"
#include "TextShown.h"

namespace qfe2e {

std::string watchPierTalk(Session& s) {
    using namespace std::chrono_literals;
    const std::vector<LayerSpot> keeper = layerSpots(s.workDir / "Data" / "Pier", "image", "keeper");
    if (keeper.empty()) return "the pier has no keeper's portrait\n";
    const LayerSpot& k = keeper.front();
    if (std::string problem = awaitLayer(s, k, k.box.w / 2, k.box.h / 2, "the keeper's portrait", 30s);
        !problem.empty())
        return problem;
    // The pointer is parked again even when the move reports a problem, so later stages start from
    // the same place.
    if (s.pointerCaptured) {
        const std::string problem = moveCapturedPointer(s, 512, 300);
        parkCapturedPointer();
        if (!problem.empty()) return problem;
    }
    // His line follows the portrait, in the dialog interface's text box.
    const std::filesystem::path folder = s.workDir / "Data" / "DialogInterface";
    const std::vector<LayerSpot> text = layerSpots(folder, "text");
    if (text.empty()) return "the dialog interface has no text box\n";
    return awaitTextWhole(s, folder, text.front(), "the keeper's line on the pier", TextAlign::Left);
}

} // namespace qfe2e
