// The two story files: Data/startup.txt plays once before the menus, Data/game.txt is the game.
#include "Demo.h"

#include "content/Files.h"

namespace {

// A short title card; a click or two seconds end it.
const char* kStartup = "<RunText=welcome Time=2000 AllowClick Color=fff4d6>\n";

// The keeper's night: the storm, the search on the cliff, the dawn. Music changes are "Instant": a
// delayed switch is carried out by the sound manager's per-frame update, which text steps do not run.
const char* kGame =
    "<RunMusic=tide.wav Volume=60 Instant>\n"
    "<RunText=storm Time=4000 AllowClick Chapter=night Background=night>\n"
    "<SetBackground=night>\n"
    "<RunAdventure=Lighthouse Interface=Interface Chapter=night Help=lighthouse>\n"
    "<RunMastermind=mg_code Interface=MinigameInterface Chapter=night Help=mg_code>\n"
    "<RunCircles=mg_rings Interface=MinigameInterface Chapter=night Help=mg_rings>\n"
    "<RunMusic=harbour.ogg Instant>\n"
    "<RunText=dawn Time=4000 AllowClick Color=ffe27a>\n"
    "<EndGame>\n";

} // namespace

void writeStoryFiles(Demo& demo) {
    demo.check(qfcontent::writeFile(demo.data("startup.txt"), kStartup));
    demo.check(qfcontent::writeFile(demo.data("game.txt"), kGame));
}
