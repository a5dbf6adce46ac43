// One planted mistake per case in a copy of the demo: the check gives exactly the expected lines more
// than on the demo itself, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DemoCopy.h"
#include "content/XmWriter.h"
#include "game/scene/InterfaceText.h"
#include "text/BitmapFont.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace qfcheck {
namespace {

// "layer 14 `<tofind=shell>`" for the first layer of the folder that `matches`; `otherwise` when none does.
std::string PlaceOf(const std::string& folder, const std::function<bool(const PsdLayer&)>& matches,
                    const std::string& otherwise) {
    // The list is parsed again on each call; indices count from 0 in list order, and the first
    // matching layer wins.
    PsdLayerList list;
    list.parseLayers(ReadText(folder + "/layers_PK.txt"));
    for (std::size_t i = 0; i < list.layers.size(); ++i)
        if (matches(list.layers[i])) return "layer " + std::to_string(i) + " `" + list.layers[i].name + "`";
    return otherwise;
}

// The first layer whose name holds `part`, and the one drawn from picture `file`.
std::string LayerPlace(const std::string& folder, const std::string& part) {
    return PlaceOf(folder, [&](const PsdLayer& layer) { return layer.name.find(part) != std::string::npos; },
                   "no layer holds " + part);
}

// Matches the layer's picture file name exactly, such as game_over.png.
std::string LayerPlaceOfFile(const std::string& folder, const std::string& file) {
    return PlaceOf(folder, [&](const PsdLayer& layer) { return layer.file == file; }, "no layer shows " + file);
}

// Gives the width of the first layer drawn from file, or -1 when no layer shows it; the -1 then
// appears in the expected line.
int LayerWidthOfFile(const std::string& folder, const std::string& file) {
    PsdLayerList list;
    list.parseLayers(ReadText(folder + "/layers_PK.txt"));
    for (const PsdLayer& layer : list.layers)
        if (layer.file == file) return layer.width;
    return -1;
}

// Text widths from the game's own readers: a to-find name or interface text in the demo's global font,
// and a menu text in the font of a style without extra spacing.
std::unique_ptr<BitmapFont> ReadFont(const std::string& fontData) {
    // Returns null when the description does not parse, so both measuring helpers report -1
    // instead of a width.
    std::vector<FontGlyph> glyphs;
    int lineHeight = 0;
    if (!parseTextFontData(ReadText(fontData), glyphs, lineHeight)) return nullptr;
    auto font = std::make_unique<BitmapFont>();
    font->setGlyphs(std::move(glyphs), lineHeight);
    return font;
}

// Measures with RUV::LineWidth in the global Data/font.data; -1 when that file does not read.
int ToFindWidth(const std::string& dir, std::u16string_view text) {
    const std::unique_ptr<BitmapFont> font = ReadFont(dir + "/Data/font.data");
    return font ? RUV::LineWidth(*font, text) : -1;
}

// Unlike ToFindWidth, takes the font file as an argument and uses the font's own measure, passing
// 0.
int TextWidth(const std::string& fontData, std::u16string_view text) {
    const std::unique_ptr<BitmapFont> font = ReadFont(fontData);
    return font ? font->measure(text, 0) : -1;
}

// The line each face of the scene interface gives for `text`, shown as `what` in the box drawn from
// `picture`, being wider than that box.
std::vector<std::string> TooWideInInterface(const std::string& dir, const std::string& picture, const std::string& what,
                                            std::u16string_view text) {
    std::vector<std::string> lines;
    // Both interface faces are checked, and each gives its own line in this order.
    for (const std::string face : {"Data/Interface", "Data/Interface_169"}) {
        const std::string folder = dir + "/" + face;
        lines.push_back(face + "/layers_PK.txt:" + LayerPlaceOfFile(folder, picture) + ": " + what + " is " +
                        std::to_string(ToFindWidth(dir, text)) + " pixels wide; the box gives it " +
                        std::to_string(LayerWidthOfFile(folder, picture)));
    }
    return lines;
}

// The cell is the tofindalt text area's width split by its columns; a missing or zero columns
// value counts as 1. For example width 600 with columns=3 gives 200. -1 when no such layer exists.
int ToFindCell(const std::string& interfaceFolder) {
    PsdLayerList list;
    list.parseLayers(ReadText(interfaceFolder + "/layers_PK.txt"));
    for (const PsdLayer& layer : list.layers) {
        ParamList params;
        params.parse(layer.name);
        if (params.get("textarea") == "tofindalt") return layer.width / std::max(1, std::atoi(params.get("columns").c_str()));
    }
    return -1;
}

void appendLayer(const std::string& dir, const std::string& line) {
    // Ends the new line with a newline, so a later append starts on a line of its own.
    const std::string path = dir + "/Data/Lighthouse/layers_PK.txt";
    WriteText(path, ReadText(path) + line + "\n");
}

// Music from a tracker module, played after the storm's music stops.
void plantModule(const std::string& dir, const std::string& bytes) {
    // An ASSERT failure here returns from this helper only, though gtest still marks the test as
    // failed.
    WriteText(dir + "/Data/Music/gale.xm", bytes);
    ASSERT_TRUE(ReplaceInFile(dir + "/Data/game.txt", "<StopMusic>", "<StopMusic>\n<RunMusic=gale.xm Instant>"));
}

// plant changes the copied demo, and expected is computed from the same copy after planting,
// because many lines name layer positions that depend on the planted list.
struct Case {
    const char* name;
    std::function<void(const std::string& dir)> plant;
    std::function<std::vector<std::string>(const std::string& dir)> expected;
};

std::vector<std::string> one(std::string line) { return {std::move(line)}; }

// Expected lines give the file relative to the game folder, then a place (line, layer or section),
// then the reason.
const Case kCases[] = {
    {"unregistered step",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "<SetBackground=night>", "<SetBackgrund=night>")); },
     [](const std::string&) { return one("Data/game.txt:9: the line names no registered step"); }},
    {"misspelt key",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "Time=3500 AllowClick", "Time=3500 Aloowclick")); },
     [](const std::string&) { return one("Data/game.txt:8: key `Aloowclick` is read by no step of this line"); }},
    {"text that never ends",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "Images/logbook.png AllowClick", "Images/logbook.png")); },
     [](const std::string&) { return one("Data/game.txt:6: RunImage has neither Time nor AllowClick: it never ends"); }},
    {"sound that never ends",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "foghorn Instant", "foghorn")); },
     [](const std::string&) { return one("Data/game.txt:7: RunSound without Instant loops until a click"); }},
    {"EndGame before the end",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "<EndGame>", "<EndGame>\n<StopMusic>")); },
     [](const std::string& d) {
         const std::string text = ReadText(d + "/Data/game.txt");
         // Counting newlines before the first <EndGame> gives its 1-based line, which the planted
         // <StopMusic> now follows.
         const auto line = std::count(text.begin(), text.begin() + static_cast<long>(text.find("<EndGame>")), '\n') + 1;
         return one("Data/game.txt:" + std::to_string(line) + ": EndGame before the last line");
     }},
    {"missing music",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "tide.wav", "tides.wav")); },
     [](const std::string&) { return one("Data/game.txt:4: sound `Data/Music/tides.wav` does not exist"); }},
    {"missing run text",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "<SetBackground=night>", "<SetBackground=night>\n<RunText=gale Time=100>")); },
     [](const std::string&) { return one("Data/game.txt:10: text `gale` is missing from [runtext]"); }},
    {"missing scene folder",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "Lighthouse,Lamproom", "Lighthouse,Lamproom,Cellar")); },
     [](const std::string&) { return one("Data/game.txt:10: art folder `data/Cellar/layers_PK.txt` does not exist"); }},
    {"unknown dialog command",
     [](const std::string& d) { WriteText(d + "/Data/pier_talk.txt", ReadText(d + "/Data/pier_talk.txt") + "<ShowTxt=line1>\n"); },
     [](const std::string&) { return one("Data/pier_talk.txt:11: `ShowTxt` is no dialog command"); }},
    {"dialog picture that is not there",
     [](const std::string& d) { WriteText(d + "/Data/pier_talk.txt", ReadText(d + "/Data/pier_talk.txt") + "<ShowImg=captain ShowTime=0>\n"); },
     [](const std::string&) { return one("Data/pier_talk.txt:11: picture `captain` is no image of the dialog folder"); }},
    {"dialog text without its text",
     [](const std::string& d) { WriteText(d + "/Data/pier_talk.txt", ReadText(d + "/Data/pier_talk.txt") + "<ShowText=line3>\n"); },
     [](const std::string&) {
         // A missing dialog text yields its problem line and also a warning for the voice file it
         // lacks.
         return std::vector<std::string>{"Data/pier_talk.txt:11: text `line3` is missing from [pier]",
                                         "Data/pier_talk.txt:11: warning: text `line3` has no voice `Data/Sounds/pier line3.ogg`"};
     }},
    {"portrait that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/game.txt", "Interface=Interface Chapter", "Interface=Interface Character=maren Chapter")); },
     [](const std::string&) {
         // Each interface face reports the unknown portrait separately.
         return std::vector<std::string>{"Data/game.txt:10: portrait `maren` is no portait layer of Data/Interface",
                                         "Data/game.txt:10: portrait `maren` is no portait layer of Data/Interface_169"};
     }},
    {"speaker that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/Lighthouse/layers_PK.txt", "text=opened,keeper", "text=opened,keepr")); },
     [](const std::string& d) {
         // The renamed speaker sits on the keyhole object's layer, and each face reports it.
         const std::string place = "Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<object=keyhole");
         return std::vector<std::string>{place + ": speaker `keepr` has no portait or person layer in Data/Interface",
                                         place + ": speaker `keepr` has no portait or person layer in Data/Interface_169"};
     }},
    {"missing layer picture",
     [](const std::string& d) { std::filesystem::remove(d + "/Data/Lighthouse/shell.png"); },
     [](const std::string& d) {
         return one("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<tofind=shell>") +
                    ": picture `Data/Lighthouse/shell.png` does not exist");
     }},
    {"thing to find without its name",
     [](const std::string& d) { appendLayer(d, "layer `shell.png` `<tofind=lantern>` 10 10 52 44 0 0 0 BlendMode.NORMAL 1"); },
     [](const std::string& d) {
         return one("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<tofind=lantern>") +
                    ": text `lantern` is missing from [lighthouse]");
     }},
    {"link to no screen",
     [](const std::string& d) { appendLayer(d, "layer `stairs.png` `<link=cellar target=data/Cellar>` 0 0 40 64 0 0 0 BlendMode.NORMAL 1"); },
     [](const std::string& d) {
         return one("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<link=cellar") +
                    ": link target `data/Cellar` is no screen of this scene");
     }},
    {"item used but never defined",
     [](const std::string& d) { appendLayer(d, "layer `shell.png` `<object=chest use=crowbar>` 0 0 52 44 0 0 0 BlendMode.NORMAL 1"); },
     [](const std::string& d) {
         return one("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<object=chest") +
                    ": uses item `crowbar`, which no layer of the scene defines");
     }},
    {"layer right behind an animation",
     [](const std::string& d) {
         // Appended in this order, crate directly follows sparkle, which is the case being
         // checked.
         appendLayer(d, "layer `shell.png` `<xi=sparkle>` 0 0 52 44 0 0 0 BlendMode.NORMAL 1");
         appendLayer(d, "layer `shell.png` `<object=crate>` 0 0 52 44 0 0 0 BlendMode.NORMAL 1");
     },
     [](const std::string& d) {
         return one("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<object=crate>") +
                    ": warning: follows the animation `sparkle` directly; a loader that resumes after the animation's "
                    "last layer skips it");
     }},
    {"scene layer no reader knows",
     [](const std::string& d) { appendLayer(d, "layer `shell.png` `<tofnd=lantern>` 10 10 52 44 0 0 0 BlendMode.NORMAL 1"); },
     [](const std::string& d) {
         return one("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<tofnd=lantern>") +
                    ": no scene reader knows its keys: the scene leaves it out");
     }},
    {"dialog layer no reader knows",
     [](const std::string& d) {
         const std::string path = d + "/Data/Pier/layers_PK.txt";
         WriteText(path, ReadText(path) + "layer `keeper.png` `<imag=captain>` 60 348 140 160 0 0 0 BlendMode.NORMAL 1\n");
     },
     [](const std::string& d) {
         return one("Data/Pier/layers_PK.txt:" + LayerPlace(d + "/Data/Pier", "<imag=captain>") +
                    ": no dialog reader knows its keys: the dialog leaves it out");
     }},
    {"interface layer no reader knows",
     [](const std::string& d) {
         const std::string path = d + "/Data/Interface/layers_PK.txt";
         WriteText(path, ReadText(path) + "layer `arrow_down.png` `<textarea=tofnd tofind>` 10 10 40 20 0 0 0 BlendMode.NORMAL 1\n");
     },
     [](const std::string& d) {
         return one("Data/Interface/layers_PK.txt:" + LayerPlace(d + "/Data/Interface", "<textarea=tofnd") +
                    ": no interface reader knows its keys: the interface leaves it out");
     }},
    {"menu control that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/menu/start/layers_PK.txt", "<button name=exit ", "<button name=quit ")); },
     [](const std::string&) {
         return one("Data/menu/start/layers_PK.txt: the front end looks up the control `start/exit`, which the screen lacks");
     }},
    {"board control that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/MG_R3_waga/layers_PK.txt", "<button name=bar>", "<button name=beam>")); },
     [](const std::string&) {
         return one("Data/MG_R3_waga/layers_PK.txt: the minigame looks up the control `MG_R3_waga/bar`, which the board lacks");
     }},
    {"crossing board control that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/MG_R1_skr1/layers_PK.txt", "<button name=end>", "<button name=exit>")); },
     [](const std::string&) {
         return one("Data/MG_R1_skr1/layers_PK.txt: the minigame looks up the control `MG_R1_skr1/end`, which the board lacks");
     }},
    {"bars board control that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/MG_R1_sztaby/layers_PK.txt", "<name=door>", "<name=gate>")); },
     [](const std::string&) {
         return one("Data/MG_R1_sztaby/layers_PK.txt: the minigame looks up the control `MG_R1_sztaby/door`, which the board lacks");
     }},
    {"pick board control that is not there",
     [](const std::string& d) {
         ASSERT_TRUE(ReplaceInFile(d + "/Data/MG_R1_pierscien/layers_PK.txt", "<button name=pierscien1 ", "<button name=ring1 "));
     },
     [](const std::string&) {
         return one("Data/MG_R1_pierscien/layers_PK.txt: the minigame looks up the control `MG_R1_pierscien/pierscien1`, which the board lacks");
     }},
    {"keyboard key that is not there",
     [](const std::string& d) {
         ASSERT_TRUE(ReplaceInFile(d + "/Data/Keyboard/keyboard_horizontal/layers_PK.txt", "<button name='globe'>", "<button name='glob'>"));
     },
     [](const std::string&) {
         return one("Data/Keyboard/keyboard_horizontal/layers_PK.txt: the keyboard finds no `globe` key: the layout needs one");
     }},
    {"menu text that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<exit>Exit^", "<exyt>Exit^")); },
     [](const std::string&) { return one("Data/menu/start/layers_PK.txt: text `exit` is missing from [menu]"); }},
    {"picture key twice in one control",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInFile(d + "/Data/menu/start/layers_PK.txt", "`game_over.png` `<normal_over>`", "`game_over.png` `<normal>`")); },
     [](const std::string& d) {
         const std::string folder = d + "/Data/menu/start";
         const std::string first = LayerPlaceOfFile(folder, "game_normal.png");
         // Cutting first at " `" keeps only "layer N" of the normal picture, which the message
         // names as the one drawn.
         return one("Data/menu/start/layers_PK.txt:" + LayerPlaceOfFile(folder, "game_over.png") +
                    ": carries the picture key `normal` of " + first.substr(0, first.find(" `")) +
                    " of its control, which is drawn instead");
     }},
    {"damaged layer list",
     [](const std::string& d) { appendLayer(d, "layer `shell.png` `<object=half"); },
     [](const std::string& d) {
         // appendLayer ended the damaged line with a newline, so the file's newline count is that
         // last line's number.
         const std::string text = ReadText(d + "/Data/Lighthouse/layers_PK.txt");
         const auto lines = std::count(text.begin(), text.end(), '\n');
         return one("Data/Lighthouse/layers_PK.txt:" + std::to_string(lines) + ": incomplete layer line skipped");
     }},
    {"damaged paths",
     [](const std::string& d) { WriteText(d + "/Data/Pier/paths.txt", "5\n"); },
     [](const std::string&) { return one("Data/Pier/paths.txt: the path count 5 does not fit the file"); }},
    {"minigame outcome without its text",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<win>The harbour", "<won>The harbour")); },
     [](const std::string&) { return one("Data/game.txt:15: text `win` is missing from [mg_draughts]"); }},
    {"minigame intro without its text",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<start_mg>The watchman", "<start>The watchman")); },
     [](const std::string&) { return one("Data/game.txt:22: text `start_mg` is missing from [mg_r1_skr1]"); }},
    {"section that never closes",
     [](const std::string& d) { AppendToLanguage(d + "/Data/lang.txt", "\r\n[extra]\r\n<a>b^\r\n"); },
     [](const std::string&) { return one("Data/lang.txt:[extra]: the section never closes"); }},
    {"credits count",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<count>4^", "<count>5^")); },
     [](const std::string&) { return one("Data/lang.txt:[credits]: states 5 lines but holds 4"); }},
    {"unused text",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "[/chapters]", "<day>Chapter two^\r\n[/chapters]")); },
     [](const std::string&) { return one("Data/lang.txt:[chapters]: warning: text `day` is never used"); }},
    {"name that differs in case",
     [](const std::string& d) { std::filesystem::rename(d + "/Data/Music/tide.wav", d + "/Data/Music/Tide.wav"); },
     [](const std::string&) {
         return one("Data/game.txt:4: warning: `Data/Music/tide.wav` matches `Data/Music/Tide.wav` only when case is ignored");
     }},
    {"to-find name wider than its cell",
     [](const std::string& d) {
         ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "[lighthouse]\n<shell>Sea shell^",
                                       "[lighthouse]\n<shell>A sea shell washed up on the rocks by the storm^"));
     },
     [](const std::string& d) {
         // The to-find name is measured once in the global font and compared with each face's
         // cell.
         std::vector<std::string> lines;
         for (const char* face : {"Data/Interface", "Data/Interface_169"})
             lines.push_back("Data/Lighthouse/layers_PK.txt:" + LayerPlace(d + "/Data/Lighthouse", "<tofind=shell>") +
                             ": its to-find name is " + std::to_string(ToFindWidth(d, u"A sea shell washed up on the rocks by the storm")) +
                             " pixels wide; " + face + " gives it " + std::to_string(ToFindCell(d + "/" + face)));
         return lines;
     }},
    {"menu label wider than its box",
     [](const std::string& d) {
         ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<exit>Exit^", "<exit>Leave the keeper alone in the storm^"));
     },
     [](const std::string& d) {
         const std::string folder = d + "/Data/menu/start";
         // Menu labels are measured in the optionsf style font, the style `normal` that the
         // message names.
         return one("Data/menu/start/layers_PK.txt:" + LayerPlaceOfFile(folder, "exit_label.png") + ": its text `exit` is " +
                    std::to_string(TextWidth(d + "/Data/menu/optionsf/font.data", u"Leave the keeper alone in the storm")) +
                    " pixels wide in style `normal`; the label gives it " +
                    std::to_string(LayerWidthOfFile(folder, "exit_label.png")));
     }},
    {"menu style font that is not there",
     [](const std::string& d) { std::filesystem::remove(d + "/Data/menu/optionsf/font.data"); },
     [](const std::string& d) {
         return one("Data/menu/optionsf/layers_PK.txt:" + LayerPlaceOfFile(d + "/Data/menu/optionsf", "style_normal.png") +
                    ": font description `Data/menu/optionsf/font.data` does not exist");
     }},
    {"damaged keyboard font",
     [](const std::string& d) { WriteText(d + "/Data/Keyboard/font.data", "29 321\n32 2 2"); },
     [](const std::string&) { return one("Data/Keyboard/font.data: the font description does not read"); }},
    {"interface text wider than its box",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "[interface]\n<hint>Hint^", "[interface]\n<hint>Ask the keeper for a hint^")); },
     [](const std::string& d) { return TooWideInInterface(d, "hint_text.png", "its text `hint`", u"Ask the keeper for a hint"); }},
    {"chapter title wider than its box",
     [](const std::string& d) {
         ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<night>Chapter one: The Long Night^",
                                       "<night>Chapter one: The Long Night the Keeper Spent Watching the Storm Roll In^"));
     },
     [](const std::string& d) {
         return TooWideInInterface(d, "help_chapter.png", "its chapter title `night`",
                                   u"Chapter one: The Long Night the Keeper Spent Watching the Storm Roll In");
     }},
    {"interface text that is not there",
     [](const std::string& d) { ASSERT_TRUE(ReplaceInLanguage(d + "/Data/lang.txt", "<tofind_title>Find^", "<tofind_titel>Find^")); },
     [](const std::string& d) {
         // Renaming the text gives a missing-text line for each face plus an unused-text warning
         // for the new name.
         std::vector<std::string> lines;
         for (const char* face : {"Data/Interface", "Data/Interface_169"})
             lines.push_back(std::string(face) + "/layers_PK.txt:" + LayerPlaceOfFile(d + "/" + face, "tofind_title.png") +
                             ": text `tofind_title` is missing from [interface]");
         lines.push_back("Data/lang.txt:[interface]: warning: text `tofind_titel` is never used");
         return lines;
     }},
    {"damaged picture",
     [](const std::string& d) { WriteText(d + "/Data/Lighthouse/shell.png", ReadText(d + "/Data/Lighthouse/shell.png").substr(0, 60)); },
     [](const std::string&) { return one("Data/Lighthouse/shell.png: the picture does not decode"); }},
    {"damaged music",
     [](const std::string& d) { WriteText(d + "/Data/Music/harbour.ogg", ReadText(d + "/Data/Music/harbour.ogg").substr(0, 30)); },
     [](const std::string&) { return one("Data/Music/harbour.ogg: the sound does not decode"); }},
    {"module music",
     [](const std::string& d) { plantModule(d, qfcontent::encodeSmallXm()); },
     [](const std::string&) { return std::vector<std::string>{}; }},
    {"module cut short",
     [](const std::string& d) { plantModule(d, qfcontent::encodeSmallXm().substr(0, 400)); },
     [](const std::string&) { return one("Data/Music/gale.xm: the module does not load"); }},
    {"emptied font description",
     [](const std::string& d) { WriteText(d + "/Data/font.data", ""); },
     [](const std::string&) { return one("Data/font.data: the font description does not read"); }},
    {"short save file",
     [](const std::string& d) { WriteText(d + "/Kest3_Backup_Save.dat", std::string(50, '\0')); },
     [](const std::string&) { return one("Kest3_Backup_Save.dat: is 50 bytes; the game reads 92 and starts without it"); }},
};

// One process for the whole table: the demo is built once and each case works on its own copy.
TEST(CheckTable, EachPlantedMistakeGivesExactlyItsLine) {
    ASSERT_FALSE(BuiltDemo().empty()) << "the build wrote no demo";
    // The demo's own findings form a baseline, and NewLines keeps only what a case adds, so lines
    // the demo already gives count against no case.
    const std::vector<std::string> baseline = FindingLines(BuiltDemo());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case plants into a fresh temp copy, so no mistake carries over into the next case.
        qftest::TempDir dir;
        CopyDemo(dir);
        c.plant(dir.str());
        EXPECT_EQ(NewLines(baseline, FindingLines(dir.str())), c.expected(dir.str()));
    }
}

} // namespace
} // namespace qfcheck
