// Data/lang.txt: every text the player reads, in sections of "<key>text^" entries, plus the credits block.
// Written in UTF-8 here and stored as UTF-16 with a byte-order mark.
#include "Demo.h"

#include <string>

#include "content/Utf16Text.h"
#include "game/minigame/SafeCombination.h"

namespace {

const char* kLanguageText = R"([menu]
<game>New game^
<continue>Continue^
<options>Options^
<credits>Credits^
<change>Change keeper^
<exit>Exit^
<pro>Keeper^
<s>Who keeps the light?^
<ok>OK^
<delete>Delete^
<back>Back^
<in>Write the new keeper's name^
<del_prof>Delete this keeper for good?^
<profi>^
<yes>Yes^
<no>No^
<c>Credits^
<music>Music^
<sound>Sounds^
<fullscreen>Full screen^
<p43>4:3^
<p54>5:4^
<p169>16:9^
<p1610>16:10^
<emptyslot>- empty -^
<confirm>Leave the lighthouse and return to the menu?^
[/menu]

[help]
<helptext_1>Find the things on the list. Click them when you see them.^
<helptext_2>Things you pick up go into the bag. Click one, then click where it belongs. When you are stuck, the hint shows the way once its bar is more than half full.^
<jeszcze_raz>Try again^
)";

// The rest of the file, after the help texts of the switch boards.
const char* kLanguageTextAfterHelp = R"([/help]

[chapters]
<night>Chapter one: The Long Night^
[/chapters]

[runtext]
<welcome>Quenfold
a demo game^
<storm>Last night the storm scattered the keeper's things all over the cliff.
The lamp must be lit again before the ships come home.^
<horn>Far out at sea a ship sounds its horn.
It is waiting for the light.^
<calm>The wind drops. The sea lies down to sleep.
Up in the lantern room the lamp burns again.^
<dawn>Everything is back in its place.
The light shines, and the ships find their way home.^
[/runtext]

[loadscr]
<loading>Loading^
[/loadscr]

[inventory]
<shell>Sea shell^
<key>Brass key^
<bell>Ship's bell^
<oilcan>Oil can^
<starfish>Starfish^
<anchor>Little anchor^
<wick>Lamp wick^
<matches>Box of matches^
<cloth>Polishing cloth^
[/inventory]

[lighthouse]
<shell>Sea shell^
<key>Brass key^
<bell>Ship's bell^
<oilcan>Oil can^
<starfish>Starfish^
<anchor>Little anchor^
<wick>Lamp wick^
<matches>Box of matches^
<cloth>Polishing cloth^
[/lighthouse]

[lighthouse_dialogs]
<door>The door is stuck. The storm must have jammed it.^
<opened>The brass key turns. The stairs up to the lamp are free.^
<shed>The shed is nailed shut. The storm did a thorough job.^
<shed2>Whatever is in there will have to wait until morning.^
[/lighthouse_dialogs]

[pier]
<line1>Maren! The storm threw my things all over the cliff, but I have found every one of them.^
<line2>Then light the lamp, keeper. My brothers are still out at sea, and they steer by your tower.^
[/pier]

[interface]
<hint>Hint^
<tofind_title>Find^
<inventory_title>Bag^
[/interface]

[credits]
<count>4^
<1>Quenfold
a small demo game made for the engine^
<2>Pictures, sounds and music
drawn and played by a program^
<3>Letters: DejaVu Sans^
<4>Dziękujemy za grę!
Thank you for playing!^
)";

// The boards' help pages; the safe's tells the combination the game opens to, as a player can learn it
// nowhere else.
std::string switchBoardHelp() {
    std::string combination;
    for (int key : RUV::Minigame::kSafeCombination) combination += (combination.empty() ? "" : ", ") + std::to_string(key);
    return "<grille_1>Each brass knob swings some of the bars of the grille. Swing all six out of the way.^\n"
           "<safe_1>The harbour master keeps the combination in his logbook: " + combination +
           ". Press the keys in that order; a wrong key lets them all spring back.^\n";
}

} // namespace

void writeLanguageFile(Demo& demo) {
    // The boards' help pages join the one [help] section (the game reads only the first section of a
    // name); their own sections go before it.
    std::string help = switchBoardHelp(), sections;
    for (const BoardTexts& board : {monitorDeskTexts(), swordRowsTexts(), balanceTexts(), sneakingTexts()}) {
        help += board.help;
        sections += board.sections;
    }
    demo.check(qfcontent::writeUtf16LeText(demo.data("lang.txt"), minigameLanguageText() + switchBoardLanguageText() +
                                                                      sections + kLanguageText + help +
                                                                      kLanguageTextAfterHelp));
}
