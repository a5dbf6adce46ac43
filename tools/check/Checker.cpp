/*
 * Runs one whole check of a game folder, with every check sharing a single Context. The language
 * file is located first, because the first name of its real path is reused as the data folder for
 * the font and remaining-folder checks. Language sections are loaded before any check marks texts
 * used. CheckLanguageUse runs last, so every use is recorded before unused keys are warned about.
 * The outcome and the case renames are read off the Context at the end.
 */
#include "check/Checker.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "check/Checks.h"
#include "check/Context.h"
#include "check/Media.h"
#include "engine/render/ImageDecode.h"

namespace QuenfoldCheck {

CheckResult CheckGame(const std::string& dir) {
    CheckResult result;
    Context context(dir);
    const CaseLookup::Result lang = context.lookup.find("Data/lang.txt");
    // Without the language file the outcome stays NoGame, the default of CheckResult.
    if (!lang.found) {
        result.report = std::move(context.report);
        return result;
    }
    // The data folder as spelled on disk, e.g. "data" when the file resolved to "data/lang.txt".
    const std::string data = lang.real.substr(0, lang.real.find('/'));
    // A function-local static starts the image library once per process, even when CheckGame runs
    // for several folders.
    static const bool imageLibraryStarted = (Kest3::StartImageLibrary(), true);
    (void)imageLibraryStarted;

    LoadLanguage(context, lang.real);
    context.globalFont = CheckFont(context, data, {"media", data, ""});
    // The on-screen keyboard brings its own font.
    if (context.lookup.find("Data/Keyboard/characters.txt").found)
        CheckFont(context, "Data/Keyboard", {"media", "Data/Keyboard", ""});
    CheckStoryFile(context, "Data/startup.txt", false);
    CheckStoryFile(context, "Data/game.txt", true);
    // Scenes and minigames without a help set of their own show the interface's default pages.
    context.modelSection("help");
    context.useText("help", "jeszcze_raz");
    // Pages are counted from 1 up to the first missing key. With helptext_1 to helptext_3 and no
    // helptext_4, three pages are marked, and a later helptext_5 is not reached.
    for (int page = 1; context.hasText("help", "helptext_" + std::to_string(page)); ++page)
        context.useText("help", "helptext_" + std::to_string(page));
    context.modelSection("runtext");
    context.modelSection("chapters");
    CheckMenuScreens(context);
    CheckKeyboard(context);
    CheckRemainingFolders(context, data);
    CheckSaveFile(context);
    CheckLanguageUse(context, lang.real);

    result.renames = context.lookup.renames();
    result.outcome = context.report.problemCount() > 0 ? Outcome::Problems : Outcome::Clean;
    result.report = std::move(context.report);
    return result;
}

void KeepFreedMemoryForReuse() {
    // 256 << 20 is 256 MiB. Blocks smaller than that come from the heap rather than from fresh
    // mappings, and the heap is not trimmed until that much is free at its top.
    constexpr int kLargestPicture = 256 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kLargestPicture);
    ::mallopt(M_TRIM_THRESHOLD, kLargestPicture);
}

bool ApplyRenames(const std::string& dir, std::vector<Rename> renames, std::string& log) {
    // Orders by the count of "/" in the source path, most first, so "Data/A/b.png" is renamed
    // before "Data/A".
    std::sort(renames.begin(), renames.end(), [](const Rename& a, const Rename& b) {
        return std::count(a.from.begin(), a.from.end(), '/') > std::count(b.from.begin(), b.from.end(), '/');
    });
    bool allDone = true;
    for (const Rename& rename : renames) {
        const bool done = std::rename((dir + "/" + rename.from).c_str(), (dir + "/" + rename.to).c_str()) == 0;
        allDone = allDone && done;
        log += (done ? "renamed " : "could not rename ") + rename.from + " -> " + rename.to + "\n";
    }
    return allDone;
}

} // namespace QuenfoldCheck
