// The demo game written by quenfold-demo-builder, read back the way the game reads it: exact file
// formats, and every name the game looks up (menu texts, controls, story steps) present.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "DemoFiles.h"
#include "game/LanguageTable.h"
#include "game/minigame/SafeCombination.h"
#include "game/minigame/WagaBalance.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "text/BitmapFont.h"
#include "text/TextReader.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"
#include "support/BuiltDemo.h"

namespace {

using qfe2e::readBytes;

// Each test gets a fresh temporary copy of the demo, so a test that reads files cannot see
// another's leftovers; data() resolves names under its Data folder.
class DemoBuilder : public ::testing::Test {
protected:
    // The demo the build wrote with the builder: the same bytes as a run here (the next test makes sure).
    void SetUp() override {
        // copyBuiltDemo returns an empty text on success and the reason otherwise.
        const std::string failure = qftest::copyBuiltDemo(dir_.path());
        ASSERT_TRUE(failure.empty()) << failure;
    }
    std::filesystem::path data(const std::string& relative) const { return dir_.path() / "Data" / relative; }
    // lang.txt comes back as raw bytes; the tests decode it themselves or hand it to the game's
    // table.
    std::string language() const { return readBytes(data("lang.txt")); }

    qftest::TempDir dir_;
};

// Parses a layer name, group path or story line into the game's keyed parameter list.
ParamList params(const std::string& text) {
    ParamList list;
    list.parse(text);
    return list;
}

// The art folders of the demo, relative to Data.
const char* const kArtFolders[] = {"menu/optionsf", "menu/start", "menu/select_profile", "menu/new_profile",
                                   "menu/delete_profile", "menu/options", "menu/credits", "menu/load",
                                   "Lighthouse", "Interface", "Interface_169", "MinigameInterface",
                                   "MinigameInterface_169", "mg_code", "mg_code_169", "mg_chest", "mg_chest_169",
                                   "mg_rings", "mg_rings_169", "mg_chart", "mg_chart_169", "mg_draughts", "mg_potions",
                                   "MG_R1_sztaby", "MG_R1_sztaby_169", "MG_R4_sejf", "MG_R4_sejf_169",
                                   "MG_R4_monitor", "MG_R4_monitor_169", "MG_R1_miecz", "MG_R1_miecz_169",
                                   "MG_R1_moneta", "MG_R1_moneta_169", "MG_R1_pierscien", "MG_R1_pierscien_169",
                                   "MG_R1_klucz", "MG_R1_klucz_169", "MG_R3_waga", "MG_R3_waga_169",
                                   "MG_R1_skr1", "MG_R1_skr1_169", "MG_R4_kam1", "MG_R4_kam1_169"};

TEST_F(DemoBuilder, WritesEveryFileTheGameOpensByName) {
    struct Picture {
        const char* path;
        int width, height;
    };
    // The 4:3 pictures are 1024×768; their _169 counterparts are 1024×576.
    const Picture pictures[] = {{"blank.png", 64, 64},          {"loading.png", 1024, 768},
                                {"loading_169.png", 1024, 576}, {"cursor.png", 32, 32},
                                {"kropka_small.png", 12, 12},   {"menu/credits_fade.png", 1024, 768},
                                {"night.png", 1024, 768},       {"night_169.png", 1024, 576}};
    for (const Picture& p : pictures) {
        // pngSize gives nothing when the bytes are not a PNG, which the assertion reports by path.
        auto size = qfe2e::pngSize(readBytes(data(p.path)));
        ASSERT_TRUE(size) << p.path << " is not a PNG";
        EXPECT_EQ(*size, std::make_pair(p.width, p.height)) << p.path;
    }
    struct Ogg {
        const char* path;
        int channels;
    };
    const Ogg oggs[] = {{"Sounds/click.ogg", 1}, {"Sounds/tofind.ogg", 1}, {"Sounds/hint.ogg", 1},
                        {"Sounds/test.ogg", 1},  {"Sounds/error.ogg", 1},  {"Music/menu.ogg", 2},
                        {"Music/harbour.ogg", 2}};
    for (const Ogg& o : oggs) {
        std::string bytes = readBytes(data(o.path));
        // First page: "OggS" capture pattern, then the Vorbis identification header at byte 28.
        ASSERT_GT(bytes.size(), 58u) << o.path;
        EXPECT_EQ(bytes.substr(0, 4), "OggS") << o.path;
        EXPECT_EQ(bytes.substr(28, 7), "\x01vorbis") << o.path;
        EXPECT_EQ(int(uint8_t(bytes[39])), o.channels) << o.path;
        EXPECT_GT(bytes.size(), 2000u) << o.path << " holds hardly any sound";
    }
    std::string wav = readBytes(data("Music/tide.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // Byte 20 is the low byte of the format tag and byte 34 that of the bits per sample; "data" at
    // 36 means no other chunk comes between fmt and the samples.
    EXPECT_EQ(wav[20], 1) << "PCM";
    EXPECT_EQ(wav[34], 16) << "16 bits per sample";
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_TRUE(qfe2e::utf16LeText(language())) << "lang.txt must be UTF-16 LE with its byte-order mark";
    // The game's own decoder must agree with the test's check on both the encoding and the mark.
    DecodedText decoded = decodeText(language());
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf16LE) << "as the game's text reader sees it";
    EXPECT_TRUE(decoded.hadByteOrderMark);
    // Each story file must exist and be non-empty; its content is checked in
    // StoryStepsPointAtExistingContent.
    for (const char* story : {"startup.txt", "game.txt"}) {
        EXPECT_FALSE(readBytes(data(story)).empty()) << story;
    }
}

TEST_F(DemoBuilder, LanguageFileHoldsEveryTextTheGameLooksUp) {
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"menu", {"profi", "del_prof", "yes", "no", "back", "c", "exit", "credits", "options", "change", "game",
                  "continue", "pro", "in", "ok", "music", "sound", "fullscreen", "p43", "p54", "p169", "p1610",
                  "delete", "s", "emptyslot", "confirm"}},
        {"help", {"helptext_1", "jeszcze_raz", "grille_1", "safe_1", "monitor_1", "kurz_1", "kurz_2", "scale_1",
                  "guard_1", "stones_1"}},
        {"chapters", {"night"}},
        {"runtext", {"welcome", "storm", "horn", "calm", "dawn"}},
        {"loadscr", {"loading"}},
        {"inventory", {"shell", "key", "bell", "oilcan", "starfish"}},
        {"lighthouse", {"shell", "key", "bell", "oilcan", "starfish"}},
        {"lighthouse_dialogs", {"door"}},
        {"interface", {"hint", "tofind_title", "inventory_title"}},
        {"mg_r1_sztaby", {"title"}},
        {"mg_r4_sejf", {"title"}},
        {"mg_r3_waga", {"title"}},
        {"mg_r1_skr1", {"title", "start_mg"}},
        {"mg_r4_kam1", {"title"}},
    };
    // The table is given the whole file, then each section is loaded before its keys are looked
    // up.
    RUV::LanguageTable table;
    table.setFileBytes(language());
    for (const auto& [section, keys] : wanted) {
        // A section that ends at the next "[" loads successfully; one that runs to the end of the file does not.
        EXPECT_TRUE(table.loadSection(section)) << "section [" << section << "]";
        for (const std::string& key : keys) {
            std::u16string placeholder;
            // This is the "[section / key]" placeholder the test expects lookup to give for a key
            // it cannot find, built by widening each ASCII character.
            for (char c : "[" + section + " / " + key + "]") placeholder.push_back(char16_t(c));
            EXPECT_NE(table.lookup(section, key), placeholder) << section << "/" << key;
        }
    }
    // The safe opens only to its combination, which the player learns from its help page.
    std::string combination;
    // Joins the combination with ", ", so a combination of 1, 2, 3 must appear in the help text as
    // "1, 2, 3".
    for (int key : RUV::Minigame::kSafeCombination) combination += (combination.empty() ? "" : ", ") + std::to_string(key);
    EXPECT_NE(table.lookup("help", "safe_1").find(std::u16string(combination.begin(), combination.end())), std::u16string::npos);
    // The balance is set out by the figures' weights, which its help page tells.
    const std::u16string scale = table.lookup("help", "scale_1");
    for (int k = 1; k <= RUV::Minigame::WagaBalance::kFigures; ++k) {
        // The leading space keeps a weight of 3 from being found inside 13.
        const std::string weight = " " + std::to_string(RUV::Minigame::WagaBalance::weight(k));
        EXPECT_NE(scale.find(std::u16string(weight.begin(), weight.end())), std::u16string::npos) << "figure " << k;
    }
    // creditLines reads the credits block from the decoded text; its third line must name the font
    // and its fourth must hold the Polish thanks.
    std::vector<std::u16string> credits = qfe2e::creditLines(*qfe2e::utf16LeText(language()));
    ASSERT_EQ(credits.size(), 4u) << "the credits block's count must match its lines";
    EXPECT_EQ(credits[2], u"Letters: DejaVu Sans");
    EXPECT_NE(credits[3].find(u"Dziękujemy"), std::u16string::npos);
}

TEST_F(DemoBuilder, FontHasAGlyphForEveryCharacterOfTheTexts) {
    std::string fontData = readBytes(data("font.data"));
    // Counts line feeds in the first 100 bytes, the same rule the content writer pads its font
    // data for.
    ASSERT_GE(std::count(fontData.begin(), fontData.begin() + std::min<size_t>(100, fontData.size()), '\n'), 4)
        << "the glyph description must read as its text form";
    auto picture = qfe2e::pngSize(readBytes(data("font.png")));
    ASSERT_TRUE(picture);
    // The text form is the line height and record count, then one code, x, y and width per record.
    std::istringstream in(fontData);
    int lineHeight = 0, count = 0;
    ASSERT_TRUE(in >> lineHeight >> count);
    EXPECT_GE(lineHeight, 20);
    std::set<char16_t> codes;
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        int code, x, y, width;
        ASSERT_TRUE(in >> code >> x >> y >> width) << "record " << i << " of " << count;
        // Strictly ascending codes also rule out duplicate glyphs.
        EXPECT_GT(code, previous) << "records must ascend by code";
        previous = code;
        // Each glyph cell is width × line height, and all of it must lie within font.png.
        EXPECT_TRUE(x >= 0 && y >= 0 && width > 0 && x + width <= picture->first && y + lineHeight <= picture->second)
            << "glyph " << code << " lies outside font.png";
        codes.insert(char16_t(code));
    }
    std::vector<FontGlyph> parsed;
    int parsedHeight = 0;
    // The game's own font reader must take the same text form and arrive at the same record count
    // and line height.
    EXPECT_TRUE(isTextFontData(fontData)) << "as the game's font reader sees it";
    EXPECT_TRUE(parseTextFontData(fontData, parsed, parsedHeight));
    EXPECT_EQ(int(parsed.size()), count);
    EXPECT_EQ(parsedHeight, lineHeight);
    std::u16string texts = *qfe2e::utf16LeText(language());
    // Every character of every text from space upward needs a glyph; line breaks and other control
    // characters are skipped.
    for (char16_t c : texts)
        if (c >= 0x20) {
            EXPECT_TRUE(codes.count(c)) << "no glyph for U+" << std::hex << int(c);
        }
    // Polish letters are required even where no current text uses them.
    for (char16_t c : std::u16string(u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż")) {
        EXPECT_TRUE(codes.count(c)) << "Polish letter missing";
    }
}

TEST_F(DemoBuilder, ArtFoldersFollowTheLayerListFormat) {
    // The header is three numbers, the last a single digit; a layer line captures file, name, x,
    // y, width and height, and group lines are matched only by the shape of their keyword, "g",
    // four characters, then B or E.
    const std::regex header(R"(\d+ \d+ \d)");
    const std::regex layer(R"(l\S* `([^`]+)` `([^`]*)` (-?\d+) (-?\d+) (\d+) (\d+) -?\d+ -?\d+ -?\d+ BlendMode\.\w+ [01])");
    const std::regex groupBegin(R"(g\S{4}B\S* `[^`]+`)");
    const std::regex groupEnd(R"(g\S{4}E\S*)");
    for (const char* folder : kArtFolders) {
        SCOPED_TRACE(folder);
        std::string text = readBytes(data(folder) / "layers_PK.txt");
        ASSERT_FALSE(text.empty());
        // A file whose last line has no line feed fails here.
        EXPECT_EQ(text.back(), '\n') << "the last line must be complete";
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);
        EXPECT_TRUE(std::regex_match(line, header)) << line;
        int depth = 0, layers = 0;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_match(line, m, layer)) {
                ++layers;
                auto size = qfe2e::pngSize(readBytes(data(folder) / m[1].str()));
                ASSERT_TRUE(size) << m[1] << " is missing or not a PNG";
                // The width and height in the line must be the PNG's own.
                EXPECT_EQ(*size, std::make_pair(std::stoi(m[5]), std::stoi(m[6]))) << m[1];
            } else if (std::regex_match(line, groupBegin)) {
                ++depth;
            } else if (std::regex_match(line, groupEnd)) {
                // The comparison reads depth before the decrement, so closing at depth 0 fails and
                // leaves depth negative, which the check after the loop also reports.
                EXPECT_GT(depth--, 0) << "group closed twice";
            } else {
                ADD_FAILURE() << "line of no known kind: " << line;
            }
        }
        EXPECT_EQ(depth, 0) << "groups left open";

        PsdLayerList list;
        list.parseLayers(text);
        list.parsePaths(readBytes(data(folder) / "paths.txt"));
        // The game's reader must find the 1024 width, 576 high for _169 folders and 768 otherwise,
        // and the same layer count the line-by-line scan counted.
        EXPECT_EQ(list.header[0], 1024);
        EXPECT_EQ(list.header[1], std::string(folder).ends_with("_169") ? 576 : 768);
        EXPECT_EQ(int(list.layers.size()), layers) << "the game's reader sees another layer count";
    }
    PsdLayerList scene;
    scene.parseLayers(readBytes(data("Lighthouse/layers_PK.txt")));
    scene.parsePaths(readBytes(data("Lighthouse/paths.txt")));
    std::string followed;
    for (const PsdLayer& layer : scene.layers) {
        ParamList p = params(layer.name);
        // A layer whose first key is path names the path the gull follows; when several do, the
        // last one wins.
        if (p.size() > 0 && p.key(0) == "path") followed = p.get("path");
    }
    EXPECT_EQ(followed, "gull flight") << "the gull names its path in a quoted value";
    // The name holds a space, so this checks that the path list and findPath keep whole names.
    PsdPath flight = scene.findPath(followed);
    EXPECT_TRUE(flight.found) << "a path name with a space";
    ASSERT_EQ(flight.subpaths.size(), 1u);
    EXPECT_EQ(flight.subpaths[0].points.size(), 3u);
}

TEST_F(DemoBuilder, MenuScreensCarryTheControlsTheFrontEndAddresses) {
    // screen -> control -> kind key of its group
    const std::map<std::string, std::map<std::string, std::string>> wanted = {
        {"start", {{"game", "button"}, {"continue", "button"}, {"options", "button"}, {"credits", "button"},
                   {"change", "button"}, {"exit", "button"}, {"pro", "label"}}},
        {"select_profile", {{"p1", "radio"}, {"p2", "radio"}, {"p3", "radio"}, {"ok", "button"},
                            {"delete", "button"}, {"s", "label"}}},
        {"new_profile", {{"in", "label"}, {"qwerty", "textbox"}, {"ok", "button"}, {"back", "button"}}},
        {"delete_profile", {{"profi", "label"}, {"del_prof", "label"}, {"yes", "button"}, {"no", "button"}}},
        {"options", {{"ok", "button"}, {"ok2", "button"}, {"back", "button"}, {"back2", "button"},
                     {"music", "slider"}, {"sound", "slider"}, {"fullscreen", "checkbox"}, {"pro", "label"},
                     {"p43", "radio"}, {"p54", "radio"}, {"p169", "radio"}, {"p1610", "radio"},
                     {"panorama", "checkbox"}}},
        {"credits", {{"back", "button"}, {"c", "label"}, {"credits", "label"}}},
    };
    for (const auto& [screen, controls] : wanted) {
        SCOPED_TRACE(screen);
        PsdLayerList list;
        list.parseLayers(readBytes(data("menu/" + screen) / "layers_PK.txt"));
        // Groups are keyed by their name parameter; layers of the same group map to the same
        // entry.
        std::map<std::string, ParamList> groups;
        bool optionsFile = false;
        for (const PsdLayer& layer : list.layers) {
            ParamList p = params(layer.groupPath);
            if (!p.get("name").empty()) groups[p.get("name")] = p;
            if (!p.get("link").empty()) {
                    // Every link must lead to a screen folder under menu that has its own layer
                    // list.
                    EXPECT_TRUE(std::filesystem::exists(data("menu/" + p.get("link")) / "layers_PK.txt"))
                        << "link to a missing screen: " << p.get("link");
            }
            ParamList own = params(layer.name);
            // The screen layer is the one whose first key is screen; when there are several, the
            // last one decides.
            if (own.size() > 0 && own.key(0) == "screen") optionsFile = own.get("options_file") == "optionsf";
        }
        EXPECT_TRUE(optionsFile) << "the screen must name the options file with its styles";
        for (const auto& [control, kind] : controls) {
            ASSERT_TRUE(groups.count(control)) << "no control " << screen << "/" << control;
            // The control's group must carry the kind as a key, e.g. the start screen's game group
            // must hold button.
            EXPECT_TRUE(groups[control].has(kind)) << screen << "/" << control << " is not a " << kind;
        }
    }
    PsdLayerList options;
    options.parseLayers(readBytes(data("menu/optionsf/layers_PK.txt")));
    std::set<std::string> styles;
    for (const PsdLayer& layer : options.layers) {
        ParamList p = params(layer.name);
        // Only layers that start with a style key define styles; their font and data values are
        // resolved against optionsf with the first character dropped.
        if (p.size() == 0 || p.key(0) != "style") continue;
        styles.insert(p.get("style"));
        EXPECT_TRUE(std::filesystem::exists(data("menu/optionsf") / p.get("font").substr(1))) << p.get("font");
        EXPECT_TRUE(std::filesystem::exists(data("menu/optionsf") / p.get("data").substr(1))) << p.get("data");
    }
    // Exactly these four styles, no more and no fewer.
    EXPECT_EQ(styles, (std::set<std::string>{"normal", "title", "credits", "entry"}));
}

TEST_F(DemoBuilder, MenuScreensStayWholeOnTheWideScreens) {
    // In the wide display modes the screens are 576 pixels high; controls snapped to the middle move up
    // by half the difference, and the background is chosen by resolution.
    for (const char* screen : kArtFolders) {
        // Only menu screens are checked; optionsf holds styles, not a screen.
        if (!std::string(screen).starts_with("menu/") || std::string(screen) == "menu/optionsf") continue;
        SCOPED_TRACE(screen);
        PsdLayerList list;
        list.parseLayers(readBytes(data(screen) / "layers_PK.txt"));
        bool wideBackground = false;
        for (const PsdLayer& layer : list.layers) {
            ParamList group = params(layer.groupPath);
            // Background layers are not position-checked, since another picture is picked for the
            // wide modes; at least one must be tagged res=1024x576.
            if (group.has("background")) {
                wideBackground = wideBackground || params(layer.name).has("res", "1024x576");
                continue;
            }
            // Layers outside any group are skipped.
            if (group.size() == 0) continue;
            int shift = 0;
            // A middle snap moves a control up by (576 − 768) / 2 = −96, so one at top 100 lands
            // at 4 and must still end within 576.
            if (group.has("snap", "middle")) shift = (576 - 768) / 2;
            else ASSERT_FALSE(group.has("snap")) << layer.groupPath << ": a snap this check does not know";
            int top = layer.top + shift;
            EXPECT_TRUE(top >= 0 && top + layer.height <= 576) << layer.file << " leaves the wide screen";
        }
        EXPECT_TRUE(wideBackground);
    }
}

TEST_F(DemoBuilder, StoryStepsPointAtExistingContent) {
    RUV::LanguageTable table;
    table.setFileBytes(language());
    // Only these two sections are loaded because only RunText and Chapter values are looked up
    // below.
    table.loadSection("runtext");
    table.loadSection("chapters");
    // The first key of every story line must be one of these step names.
    const std::set<std::string> steps = {"RunAdventure", "RunDialog", "RunText", "RunMusic", "StopMusic",
                                         "SetBackground", "PreLoad", "UnLoad", "RunSound", "RunImage", "EndGame",
                                         "RunMastermind", "RunCircles", "RunPuzzle", "RunCheckers", "RunMikstury",
                                         "RunSztaby", "RunSequence",
                                         "RunMonitory", "RunKurz", "RunWaga", "RunSkradanie", "RunSkradanie2"};
    std::set<std::string> used;
    for (const char* story : {"startup.txt", "game.txt"}) {
        std::istringstream lines(readBytes(data(story)));
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            SCOPED_TRACE(std::string(story) + ": " + line);
            ASSERT_FALSE(line.empty()) << "blank lines are not steps";
            ++count;
            ParamList p = params(line);
            ASSERT_GT(p.size(), 0u);
            EXPECT_TRUE(steps.count(p.key(0))) << "unknown step " << p.key(0);
            used.insert(p.key(0));
            if (p.has("RunText")) {
                    // A lookup that starts with the "[runtext / " placeholder prefix means the
                    // text is missing.
                    EXPECT_NE(table.lookup("runtext", p.get("RunText")).rfind(u"[runtext / ", 0), 0u) << "missing text";
            }
            if (p.has("Chapter")) {
                    EXPECT_NE(table.lookup("chapters", p.get("Chapter")).rfind(u"[chapters / ", 0), 0u) << "missing title";
            }
            for (const char* key : {"SetBackground", "Background"}) {
                if (p.has(key)) {
                    // Each background needs both its 4:3 picture and its _169 picture.
                    EXPECT_TRUE(std::filesystem::exists(data(p.get(key) + ".png")));
                    EXPECT_TRUE(std::filesystem::exists(data(p.get(key) + "_169.png")));
                }
            }
            if (p.has("RunMusic")) {
                EXPECT_TRUE(std::filesystem::exists(data("Music/" + p.get("RunMusic"))));
            }
            if (p.has("RunImage")) {
                EXPECT_TRUE(std::filesystem::exists(data(p.get("RunImage"))));
            }
            if (p.has("RunSound")) {
                // The tag is the "data/"-prefixed argument, under the sounds folder.
                EXPECT_TRUE(std::filesystem::exists(data("Sounds/data/" + p.get("RunSound") + ".ogg")));
            }
            if (const std::vector<std::string>* folders = p.values("PreLoad")) {
                for (const std::string& folder : *folders) {
                    // PreLoad folders begin with "data/", which is stripped, five characters,
                    // before they are resolved under Data.
                    ASSERT_EQ(folder.rfind("data/", 0), 0u) << "folders are named from the data folder";
                    EXPECT_TRUE(std::filesystem::exists(data(folder.substr(5)) / "layers_PK.txt")) << folder;
                }
            }
            for (const char* key : {"RunAdventure", "RunMastermind", "RunCircles", "RunPuzzle", "RunKurz"}) {
                if (p.has(key)) {
                    EXPECT_TRUE(std::filesystem::exists(data(p.get(key)) / "layers_PK.txt"));
                    // Scene steps also need the interface folder named by the line's Interface
                    // key.
                    EXPECT_TRUE(std::filesystem::exists(data(p.get("Interface")) / "layers_PK.txt"));
                }
            }
            // The switch boards live in "Data/" under their art set's name, wide art beside it.
            for (const char* key : {"RunSztaby", "RunSequence"}) {
                if (p.has(key)) {
                    EXPECT_TRUE(std::filesystem::exists(data(p.get(key)) / "layers_PK.txt"));
                    EXPECT_TRUE(std::filesystem::exists(data(p.get(key) + "_169") / "layers_PK.txt"));
                }
            }
            // The camera desk always reads its own folder, whatever the line names.
            if (p.has("RunMonitory")) {
                EXPECT_TRUE(std::filesystem::exists(data("MG_R4_monitor") / "layers_PK.txt"));
                for (const char* sound : {"keypadwrong", "codeok", "keypad2", "recordingswtich", "cameraswitch"})
                    EXPECT_TRUE(std::filesystem::exists(data("Sounds/" + std::string(sound) + ".ogg"))) << sound;
            }
            if (p.has("RunKurz")) {
                for (const char* sound : {"dobry_miecz", "zly_miecz", "dobry_klucz", "zly_klucz"})
                    EXPECT_TRUE(std::filesystem::exists(data("Sounds/" + std::string(sound) + ".ogg"))) << sound;
            }
            // The balance always reads its own folder, with the cursor pictures it loads by fixed names.
            if (p.has("RunWaga")) {
                EXPECT_TRUE(std::filesystem::exists(data("MG_R3_waga") / "normal___f3ddd2cd.png"));
                EXPECT_TRUE(std::filesystem::exists(data("MG_R3_waga_169") / "normal___3e737c76.png"));
                for (const char* sound : {"waga_finito", "waga_slope", "waga_button", "waga_butGlow", "waga_figCatch",
                                          "waga_figScale", "waga_figAway"})
                    EXPECT_TRUE(std::filesystem::exists(data("Sounds/" + std::string(sound) + ".ogg"))) << sound;
            }
            if (p.has("RunSkradanie") || p.has("RunSkradanie2")) {
                for (const char* sound : {"skradanie", "skradanie_koniec", "skradanie_kard", "skradanie_kamien",
                                          "spadajace_kamienie_10sekund"})
                    EXPECT_TRUE(std::filesystem::exists(data("Sounds/" + std::string(sound) + ".ogg"))) << sound;
            }
            // The draughts pair and the sneaking boards take their folder as written, "data/" included.
            for (const char* key : {"RunCheckers", "RunMikstury", "RunSkradanie", "RunSkradanie2"}) {
                if (p.has(key)) {
                    // These keep their "data/" prefix in the story, so the check requires it
                    // before stripping it.
                    ASSERT_EQ(p.get(key).rfind("data/", 0), 0u);
                    EXPECT_TRUE(std::filesystem::exists(data(p.get(key).substr(5)) / "layers_PK.txt"));
                }
            }
        }
        // An empty story file fails here even though its loop body never ran.
        EXPECT_GT(count, 0);
    }
    // The demo must exercise each of these basic steps at least once across both stories.
    for (const char* command : {"SetBackground", "RunMusic", "StopMusic", "PreLoad", "UnLoad", "RunText", "RunSound",
                                "RunImage", "EndGame"}) {
        EXPECT_TRUE(used.count(command)) << "the demo never uses " << command;
    }
}

TEST(DemoBuilderCommandLine, RefusesWhatItCannotDo) {
    // The builder is found under QF_BINARY_DIR when it is set, otherwise under the current folder.
    const std::string builder = std::string(std::getenv("QF_BINARY_DIR") ? std::getenv("QF_BINARY_DIR") : ".") +
                                "/tools/quenfold-demo-builder";
    qftest::TempDir dir;
    // A plain file named occupied is passed as the output folder, so the builder cannot create the
    // Data folder within it and must fail with exit status 1.
    dir.write("occupied", "a file where the Data folder would go");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* line;
    };
    // Zero arguments and two arguments both get the usage line and exit status 2.
    const Case cases[] = {
        {{}, 2, "usage: quenfold-demo-builder <output folder>"},
        {{"a", "b"}, 2, "usage: quenfold-demo-builder <output folder>"},
        {{(dir.path() / "occupied").string()}, 1, "failed files"},
    };
    for (const Case& c : cases) {
        qftest::ChildResult result = qftest::runProgram(builder, c.args, {}, dir.str(), 60000);
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
    }
}

// Builds the demo again into a fresh folder and requires the same file list with identical bytes,
// which is what lets SetUp rely on the demo copied from the build.
TEST_F(DemoBuilder, WritesTheSameBytesOnEveryRun) {
    qftest::TempDir again;
    std::string failure;
    ASSERT_TRUE(qfe2e::buildDemo(again.path(), failure)) << failure;
    std::vector<std::string> files = qfe2e::listFiles(dir_.path());
    ASSERT_EQ(files, qfe2e::listFiles(again.path()));
    for (const std::string& file : files)
        EXPECT_TRUE(readBytes(dir_.path() / file) == readBytes(again.path() / file)) << file << " differs";
}

} // namespace
