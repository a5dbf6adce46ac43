/*
 * Checks one dialog script against its art folder, its language section and the sound folder. The
 * folder's shown layers are read first into the sets of picture and animation names that image
 * commands may name. Each script line is then parsed with the game's dialog reader, and each
 * command is checked for its texts, voices, sounds and names. Through firstVisit, a dialog is
 * checked once per pair of script and section.
 */
#include <algorithm>
#include <set>

#include "check/Checks.h"
#include "check/Context.h"
#include "check/Media.h"
#include "game/scene/SceneLayer.h"
#include "game/story/DialogScript.h"
#include "game/story/StoryLines.h"
#include "ximage/ParamList.h"
#include "ximage/PsdLayerList.h"

namespace QuenfoldCheck {
namespace {

// Only A to Z change; every other byte, including non-ASCII ones, passes through.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

bool LineIsClosed(std::string_view line) {
    // An empty line, or one of blanks only, counts as not closed.
    const std::size_t last = line.find_last_not_of(" \t");
    return last != std::string_view::npos && line[last] == '>';
}

void CheckDialog(Context& context, const std::string& realFolder, const std::string& script,
                 const std::string& langSection, const Where& where) {
    const std::optional<std::string> real = context.need(script, where, "dialog script");
    // The visit key joins the path and the section, so the same script used with another section
    // is checked again.
    if (!real || !context.firstVisit("dialog:" + *real + ":" + langSection)) return;
    const std::optional<std::string> text = context.readFile(*real);
    if (!text) return;

    std::set<std::string> pictures, animations;
    const PsdLayerList& folderLayers = *context.layers(realFolder);
    for (std::size_t i = 0; i < folderLayers.layers.size(); ++i) {
        const PsdLayer& layer = folderLayers.layers[i];
        // Hidden layers give no picture or animation name.
        if (layer.visible == 0) continue;
        // With the group path, so the frames of an animation group count as the animation's.
        const ParamList params = RUV::SceneLayerParams(layer);
        if (params.has("image")) pictures.insert(params.get("image"));
        if (params.has("xi")) animations.insert(params.get("xi"));
        // A layer with keys but none of xi, background or image is reported; a layer with no keys
        // at all is not.
        if (params.size() > 0 && !params.has("xi") && !params.has("background") && !params.has("image"))
            context.report.problem("art", realFolder + "/layers_PK.txt",
                                   "layer " + std::to_string(i) + " `" + layer.name + "`",
                                   "no dialog reader knows its keys: the dialog leaves it out");
    }

    const std::vector<std::string_view> lines = RUV::SplitStoryLines(*text);
    if (lines.empty()) context.report.problem("dialog", *real, "", "the dialog script holds no line");
    for (std::string_view lineText : lines) {
        const std::size_t offset = static_cast<std::size_t>(lineText.data() - text->data());
        const Where at{"dialog", *real,
                       std::to_string(1 + std::count(text->begin(), text->begin() + static_cast<std::ptrdiff_t>(offset), '\n'))};
        if (!LineIsClosed(lineText)) context.report.problem("dialog", at.file, at.at, "the line is not closed by `>`");
        ParamList line;
        line.parse(lineText);
        const RUV::DialogCommand command = RUV::ReadDialogCommand(line);
        using Kind = RUV::DialogCommand::Kind;
        switch (command.kind) {
        case Kind::None:
            context.report.problem("dialog", at.file, at.at,
                                   line.size() ? "`" + line.key(0) + "` is no dialog command" : "the line holds no command");
            break;
        case Kind::ShowText:
        case Kind::FadeText: {
            // ShowText takes its key from its first name, or the empty key when it has none;
            // FadeText takes its target.
            const std::string key = command.kind == Kind::ShowText ? (command.names.empty() ? "" : command.names[0]) : command.to;
            context.needText(langSection, key, at);
            // A line without its recorded voice is shown silently: worth knowing, not a fault.
            const std::string voice = "Data/Sounds/" + langSection + " " + lowerAscii(key) + ".ogg";
            if (context.ifPresent(voice, at)) CheckSound(context, voice, at);
            else context.report.warn("dialog", at.file, at.at, "text `" + key + "` has no voice `" + voice + "`");
            break;
        }
        case Kind::PlaySound:
            for (const std::string& tag : command.names) CheckSound(context, "Data/Sounds/" + tag + ".ogg", at);
            break;
        case Kind::ShowImg:
        case Kind::HideImg:
        case Kind::ShakeImg:
            for (const std::string& name : command.names)
                if (!pictures.count(name))
                    context.report.problem("dialog", at.file, at.at, "picture `" + name + "` is no image of the dialog folder");
            break;
        case Kind::FadeImg:
            // FadeImg checks both the picture it fades from and the one it fades to.
            for (const std::string& name : {line.get("From"), command.to})
                if (!pictures.count(name))
                    context.report.problem("dialog", at.file, at.at, "picture `" + name + "` is no image of the dialog folder");
            break;
        case Kind::ShowXImg:
        case Kind::HideXImg:
            for (const std::string& name : command.names)
                if (!animations.count(name))
                    context.report.problem("dialog", at.file, at.at, "animation `" + name + "` is no xi of the dialog folder");
            break;
        // Other commands get no check beyond the closing test.
        default: break;
        }
    }
}

} // namespace QuenfoldCheck
