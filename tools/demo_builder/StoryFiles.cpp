// The two story files: Data/startup.txt plays once before the menus, Data/game.txt is the game.
#include "Demo.h"

#include "content/Files.h"

namespace {

// A short title card; a click or two seconds end it.
const char* kStartup = "<RunText=welcome Time=2000 AllowClick Color=fff4d6>\n";

// The keeper's night: the storm, the logbook, a ship waiting at sea, the search on the cliff, the calm
// and the dawn. Every command step appears at least once. The scene's art is preloaded for good (it
// comes back whenever the player continues); the interface's only until the search is over.
const char* kGame =
    "<PreLoad=data/Lighthouse forever>\n"
    "<PreLoad=data/Lamproom forever>\n"
    "<PreLoad=data/Interface>\n"
    "<RunMusic=tide.wav Volume=60>\n"
    "<RunText=storm Time=4000 AllowClick Chapter=night Background=night>\n"
    "<RunImage=Images/logbook.png AllowClick>\n"
    "<RunSound=foghorn Instant Volume=80>\n"
    "<RunText=horn Time=3500 AllowClick Color=c8d8ff Background=night>\n"
    "<SetBackground=night>\n"
    // The search on the cliff, in the order it is played: scenes, the talk on the pier, the minigames.
    // The scene has two screens: the cliff, and the lamp room up the stairs behind the tower door.
    "<RunAdventure=Lighthouse,Lamproom Interface=Interface Chapter=night Help=lighthouse>\n"
    "<RunDialog=Pier Interface=DialogInterface Lang=pier Dialog=pier_talk.txt Chapter=night>\n"
    "<RunMastermind=mg_code Interface=MinigameInterface Chapter=night Help=mg_code>\n"
    "<RunCircles=mg_rings Interface=MinigameInterface Chapter=night Help=mg_rings>\n"
    "<RunPuzzle=mg_chart Interface=MinigameInterface Chapter=night Help=mg_chart>\n"
    "<RunCheckers=data/mg_draughts Interface=MinigameInterface Chapter=night>\n"
    "<RunMikstury=data/mg_potions Interface=MinigameInterface Chapter=night>\n"
    "<RunSztaby=MG_R1_sztaby Interface=MinigameInterface Chapter=night Help=grille>\n"
    "<RunSequence=MG_R4_sejf Interface=MinigameInterface Chapter=night Help=safe>\n"
    "<RunMonitory=MG_R4_monitor Interface=MinigameInterface Chapter=night Help=monitor>\n"
    "<RunKurz=MG_R1_miecz Interface=MinigameInterface Chapter=night>\n"
    "<RunWaga=MG_R3_waga Interface=MinigameInterface Chapter=night Help=scale>\n"
    // The sneaking boards take their folder as written, "data/" included.
    "<RunSkradanie=data/MG_R1_skr1 Interface=MinigameInterface Chapter=night Help=guard>\n"
    "<RunSkradanie2=data/MG_R4_kam1 Interface=MinigameInterface Chapter=night Help=stones>\n"
    "<StopMusic>\n"
    "<UnLoad>\n"
    "<RunText=calm Time=3000 AllowClick Color=c8d8ff Background=night>\n"
    "<RunMusic=harbour.ogg Instant>\n"
    "<RunText=dawn Time=4000 AllowClick Color=ffe27a>\n"
    // EndGame stays the last line: anywhere else "continue" would replay it and return to the menu.
    "<EndGame>\n";

} // namespace

void writeStoryFiles(Demo& demo) {
    demo.check(qfcontent::writeFile(demo.data("startup.txt"), kStartup));
    demo.check(qfcontent::writeFile(demo.data("game.txt"), kGame));
}
