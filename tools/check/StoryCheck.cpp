/*
 * Checks each line of a story file and reports its problems to `context.report`. The file is
 * located, read, and split into raw lines and parsed parameter lists that are paired by index.
 * Each line is matched against the registered step names in the runner's order, and its keys are
 * compared with those the runner and its steps read. Each step then passes through `checkEnding`
 * and `checkStep`. These verify the art folders, pictures, sounds and texts the step names, and
 * mark the text sections and help pages the step uses.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "check/Checks.h"
#include "check/Context.h"
#include "check/Media.h"
#include "game/minigame/RegisterMinigames.h"
#include "game/scene/SceneLayer.h"
#include "game/story/StepKeys.h"
#include "game/story/StoryLines.h"
#include "game/story/StoryRegistry.h"
#include "ximage/ParamList.h"

namespace QuenfoldCheck {
namespace {

// Keys the runner reads from every line.
const std::set<std::string> kRunnerKeys = {"Chapter", "Character", "Interface"};

// Keys each step reads besides its own name; minigames read "Help" (listed under their bare names).
const std::map<std::string, std::set<std::string>> kStepKeys = {
    {"RunAdventure", {"Lang", "Comments", "Help"}},
    {"RunDialog", {"Lang", "Dialog", "Help"}},
    {"SetBackground", {}},
    {"RunMusic", {"Volume", "Instant"}},
    {"StopMusic", {"Instant"}},
    {"PreLoad", {"forever"}},
    {"UnLoad", {}},
    {"RunText", {"Color", "Time", "Background", "AllowClick"}},
    {"RunSound", {"Volume", "Instant"}},
    {"RunImage", {"Time", "AllowClick"}},
    {"EndGame", {}},
};

// Minigames whose folder is the main argument as written; the others get the "data/" prefix.
const std::set<std::string> kUnprefixedMinigames = {"Checkers", "Mikstury"};

// `all` fixes the order in which the steps of one line are checked; `minigames` is searched by
// bare name to send a step to the minigame branch.
struct StepNames {
    std::vector<std::string> all;          // in the runner's matching order
    std::set<std::string> minigames;       // bare names
};

// Built on the first call from a fresh registry with the minigame groups registered; the static
// local is initialised once, and later calls return the same object.
const StepNames& registeredSteps() {
    static const StepNames names = [] {
        StepNames out;
        RUV::StoryRegistry registry;
        registry.registerGroups(&RUV::Minigame::RegisterMinigames);
        out.all = registry.stepNames();
        for (const auto& entry : registry.minigames()) out.minigames.insert(entry.first);
        return out;
    }();
    return names;
}

int lineNumberOf(std::string_view text, std::string_view line) {
    // A line the reader made up (an empty one, say) points into no part of the text: it has no number.
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const auto at = reinterpret_cast<std::uintptr_t>(line.data());
    // `at` may equal the end of the text, so an empty view at the very end still gets a number.
    if (at < begin || at > begin + text.size()) return 0;
    const std::size_t offset = at - begin;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// A missing key gives an empty vector; values after the first empty value are never returned.
std::vector<std::string> valuesOf(const ParamList& line, const std::string& key) {
    const std::vector<std::string>* values = line.values(key);
    std::vector<std::string> out;
    if (values)
        for (const std::string& v : *values) {
            if (v.empty()) break;
            out.push_back(v);
        }
    return out;
}

// Marks prefix_1, prefix_2 and so on as used in the "help" section, stopping at the first missing
// page or after page 99. With "kurz", if kurz_1 and kurz_2 exist but kurz_3 does not, two pages
// are marked.
void markHelp(Context& context, const std::string& prefix) {
    for (int page = 1; page < 100; ++page) {
        const std::string key = prefix + "_" + std::to_string(page);
        if (!context.hasText("help", key)) break;
        context.useText("help", key);
    }
}

// A dialog reads its interface folder twice: as the scene interface and as pictures of its own, which
// take any layer; scenes and minigames read it only as the scene interface.
enum class InterfaceUse { Scene, Dialog };

// Returns the folder the art check resolved, or nullopt when the line has no Interface or the
// folder check fails; the result feeds the scene and layout checks.
std::optional<std::string> checkInterface(Context& context, const ParamList& line, const Where& where,
                                          InterfaceUse use = InterfaceUse::Scene) {
    const std::string folder = line.get("Interface");
    if (folder.empty()) return std::nullopt;
    std::optional<std::string> real = CheckArtFolder(context, RUV::WithDataPrefix(folder), where);
    if (real && use == InterfaceUse::Scene) CheckInterfaceLayers(context, *real);
    if (real) {
        // The text section takes the last component of the folder as written, not of the resolved
        // path.
        const std::string section = RUV::PathBaseName(folder);
        CheckInterfaceTexts(context, *real, section);
        if (line.has("Chapter")) CheckChapterTitle(context, *real, line.get("Chapter"));
        context.modelSection(section);
        if (line.has("Character")) CheckPortrait(context, *real, line.get("Character"), where);
    }
    return real;
}

void checkStep(Context& context, const std::string& step, const std::string& main, const ParamList& line,
               const Where& where) {
    const StepNames& names = registeredSteps();
    // "RunKurz" becomes "Kurz"; a step not starting with "Run" stays whole, and minigames are
    // found under this bare name.
    const std::string bare = step.rfind("Run", 0) == 0 ? step.substr(3) : step;
    if (step == "RunAdventure") {
        std::vector<std::string> screens;
        for (const std::string& folder : valuesOf(line, step))
            if (std::optional<std::string> real = CheckArtFolder(context, RUV::WithDataPrefix(folder), where))
                screens.push_back(*real);
        // With no Lang the section is the base name of the prefixed main argument; Comments then
        // defaults to that plus "_dialogs", e.g. "forest" gives "forest_dialogs".
        const std::string lang = line.has("Lang") ? line.get("Lang") : RUV::PathBaseName(RUV::WithDataPrefix(main));
        const std::string comments = line.has("Comments") ? line.get("Comments") : lang + "_dialogs";
        context.modelSection(lang);
        context.modelSection(comments);
        context.modelSection("inventory");
        // The interface is checked after the sections are modelled; the layout check runs only
        // when the interface folder resolved.
        const std::optional<std::string> face = checkInterface(context, line, where);
        CheckScene(context, screens, lang, comments, face);
        if (face) CheckToFindLayout(context, screens, lang, *face);
    } else if (step == "RunDialog") {
        const std::optional<std::string> folder = CheckArtFolder(context, RUV::WithDataPrefix(main), where);
        const std::string lang = line.get("Lang");
        context.modelSection(lang);
        if (folder) CheckDialog(context, *folder, RUV::WithDataPrefix(line.get("Dialog")), lang, where);
        checkInterface(context, line, where, InterfaceUse::Dialog);
    } else if (names.minigames.count(bare)) {
        // The door and sword pick sets its own help pages.
        if (bare == "Kurz") markHelp(context, "kurz");
        // Minigames in kUnprefixedMinigames have their folder checked exactly as written in the
        // main argument.
        CheckArtFolder(context, kUnprefixedMinigames.count(bare) ? main : RUV::WithDataPrefix(main), where);
        checkInterface(context, line, where);
        CheckMinigame(context, bare, main, where);
    } else if (step == "RunMusic") {
        CheckMusic(context, "Data/Music/" + main, where);
    } else if (step == "RunSound") {
        CheckSound(context, "Data/Sounds/" + RUV::WithDataPrefix(main) + ".ogg", where);
    } else if (step == "RunImage") {
        CheckPicture(context, RUV::WithDataPrefix(main), where);
    } else if (step == "RunText") {
        context.needText("runtext", main, where);
        // Without Background the picture checked is "Data/loading.png".
        const std::string background = line.has("Background") ? line.get("Background") : "loading";
        CheckPicture(context, "Data/" + background + ".png", where);
    } else if (step == "SetBackground") {
        CheckPicture(context, "Data/" + main + ".png", where);
    } else if (step == "PreLoad") {
        for (const std::string& folder : valuesOf(line, step)) CheckArtFolder(context, folder, where);
    }
    // Help and Chapter are handled after whichever branch ran, so every step on the line triggers
    // them.
    if (line.has("Help")) markHelp(context, line.get("Help"));
    if (line.has("Chapter")) context.needText("chapters", line.get("Chapter"), where);
}

// RunText and RunImage need a positive display time or AllowClick; RunSound needs Instant. Each
// missing condition is reported as a problem.
void checkEnding(Context& context, const std::string& step, const ParamList& line, const Where& where) {
    if ((step == "RunText" || step == "RunImage") && RUV::DisplayTimeOf(line) <= 0 && !line.has("AllowClick"))
        context.report.problem("story", where.file, where.at, step + " has neither Time nor AllowClick: it never ends");
    if (step == "RunSound" && !line.has("Instant"))
        context.report.problem("story", where.file, where.at, "RunSound without Instant loops until a click");
}

} // namespace

// Returns early, with no further findings from here, when the file is not found in the listed
// folders or cannot be read.
void CheckStoryFile(Context& context, const std::string& path, bool requireSteps) {
    const std::optional<std::string> real = context.need(path, {"story", "Data", ""}, "story file");
    if (!real) return;
    const std::optional<std::string> text = context.readFile(*real);
    if (!text) return;
    const std::vector<std::string_view> lines = RUV::SplitStoryLines(*text);
    const std::vector<std::unique_ptr<ParamList>> parsed = RUV::ParseStoryLines(*text);
    const StepNames& names = registeredSteps();
    // Bounded by both counts, so neither the raw lines nor the parsed lines are indexed past their
    // end.
    for (std::size_t i = 0; i < parsed.size() && i < lines.size(); ++i) {
        const ParamList& line = *parsed[i];
        // The line number is "0" when the raw line does not point into the text.
        const Where where{"story", *real, std::to_string(lineNumberOf(*text, lines[i]))};
        if (!LineIsClosed(lines[i])) context.report.problem("story", where.file, where.at, "the line is not closed by `>`");
        std::vector<std::string> steps;
        // Steps are collected in the registry's order, so a line with several steps is checked in
        // the runner's matching order, not in the order written.
        for (const std::string& name : names.all)
            if (line.has(name)) steps.push_back(name);
        if (steps.empty()) {
            context.report.problem("story", where.file, where.at, "the line names no registered step");
            continue;
        }
        // A key is accepted if the runner reads it, if it names any registered step, or if one of
        // this line's steps reads it; steps without a kStepKeys entry (the minigames) add only
        // "Help".
        std::set<std::string> known = kRunnerKeys;
        known.insert(names.all.begin(), names.all.end());
        for (const std::string& step : steps) {
            auto keys = kStepKeys.find(step);
            if (keys != kStepKeys.end()) known.insert(keys->second.begin(), keys->second.end());
            else known.insert("Help");
        }
        for (std::size_t k = 0; k < line.size(); ++k)
            if (!known.count(line.key(k)))
                context.report.problem("story", where.file, where.at,
                                       "key `" + line.key(k) + "` is read by no step of this line");
        for (const std::string& step : steps) {
            checkEnding(context, step, line, where);
            // Reported for EndGame on any parsed line but the last; checking of the step continues
            // anyway.
            if (step == "EndGame" && i + 1 < parsed.size())
                context.report.problem("story", where.file, where.at, "EndGame before the last line");
            checkStep(context, step, line.get(step), line, where);
        }
    }
    // With requireSteps false, a story with no parsed lines passes silently.
    if (requireSteps && parsed.empty())
        context.report.problem("story", *real, "", "the story has no step");
}

} // namespace QuenfoldCheck
