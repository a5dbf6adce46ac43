/*
 * Turns dialog script text into a list of DialogCommand values. ReadDialogScript splits the text
 * into lines with SplitStoryLines, parses each into a ParamList and hands it to ReadDialogCommand.
 * That function picks the command kind from the first key of kCommandKeys the line carries, then
 * reads that kind's own parameters, and clamps a negative time to zero. Lines with no known
 * command stay in the list as None and are logged.
 */
#include "game/story/DialogScript.h"

#include <cstdio>
#include <cstdlib>

#include "game/story/StoryLines.h"
#include "ximage/ParamList.h"

namespace RUV {

namespace {

// The index of a key is cast straight to DialogCommand::Kind, so this order must match the enum's
// order.
constexpr const char* kCommandKeys[] = {"Wait",     "PlaySound", "StopSound", "ShowImg",  "HideImg",  "ShowXImg",
                                        "HideXImg", "FadeImg",   "ShakeImg",  "ShowText", "HideText", "FadeText"};

// atoi gives 0 for a missing key or a non-numeric value, so such a time or id reads as zero.
int number(const ParamList& line, const char* key) {
    return std::atoi(line.get(key).c_str());
}

// An empty or unrecognised word, such as a missing "From", gives Fade.
int directionWord(const std::string& word) {
    if (word == "Left") return DialogCommand::Left;
    if (word == "Right") return DialogCommand::Right;
    if (word == "Up") return DialogCommand::Up;
    if (word == "Down") return DialogCommand::Down;
    return DialogCommand::Fade;
}

} // namespace

DialogCommand ReadDialogCommand(const ParamList& line) {
    DialogCommand c;
    // The first key found wins, so a line carrying both "ShowImg" and "Wait" becomes a Wait,
    // because Wait is index 0.
    for (int k = 0; k < int(std::size(kCommandKeys)); ++k) {
        if (line.has(kCommandKeys[k])) {
            c.kind = DialogCommand::Kind(k);
            if (const auto* values = line.values(kCommandKeys[k]))
                c.names = *values;
            break;
        }
    }
    switch (c.kind) {
    case DialogCommand::Wait:
        // A Wait with neither end action keeps Never, and the dialog then goes on without waiting.
        if (line.has("EndAction", "Click"))
            c.waitEnd = DialogCommand::Click;
        else if (line.has("EndAction", "Time")) {
            c.waitEnd = DialogCommand::Time;
            c.time = number(line, "Timeout");
        }
        break;
    case DialogCommand::PlaySound:
        c.id = number(line, "Id");
        c.loop = line.has("Loop");
        c.fadeIn = line.has("FadeIn");
        break;
    case DialogCommand::StopSound:
        // The sound id is the value of "StopSound" itself, not of "Id".
        c.id = number(line, "StopSound");
        c.fadeOut = line.has("FadeOut");
        break;
    case DialogCommand::ShowImg:
        c.time = number(line, "ShowTime");
        c.direction = directionWord(line.get("From"));
        break;
    case DialogCommand::HideImg:
        c.time = number(line, "HideTime");
        c.direction = directionWord(line.get("To"));
        break;
    case DialogCommand::FadeImg:
        // The "From" value replaces whatever values the FadeImg key had, so names holds exactly
        // one entry, possibly empty.
        c.names = {line.get("From")};
        c.to = line.get("To");
        c.time = number(line, "FadeTime");
        break;
    case DialogCommand::ShakeImg:
        c.time = number(line, "EffectTime");
        break;
    case DialogCommand::ShowText:
        c.time = number(line, "ShowTime");
        break;
    case DialogCommand::HideText:
        c.time = number(line, "HideTime");
        break;
    case DialogCommand::FadeText:
        c.to = line.get("To");
        c.time = number(line, "FadeTime");
        break;
    default:
        break;
    }
    // A negative time would run a movement backwards for ever.
    if (c.time < 0)
        c.time = 0;
    return c;
}

std::vector<DialogCommand> ReadDialogScript(std::string_view text) {
    std::vector<DialogCommand> script;
    int number = 0;
    for (std::string_view raw : SplitStoryLines(text)) {
        ++number;
        ParamList line;
        line.parse(raw);
        // Unknown lines are still pushed as None, so each split line has exactly one command in
        // the result.
        script.push_back(ReadDialogCommand(line));
        if (script.back().kind == DialogCommand::None && !raw.empty()) {
            // Long garbage lines are cut so one bad file cannot flood the console.
            const std::string shown(raw.substr(0, 120));
            // The number counts split lines from 1.
            std::printf("Dialog script line %d has no command the dialog knows: %s\n", number, shown.c_str());
        }
    }
    return script;
}

} // namespace RUV
