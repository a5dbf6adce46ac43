/*
 * Loads the language file into the shared table before the other checks run. After them, it warns
 * about unused keys of modelled sections and compares the stated credits count with the credits
 * lines.
 */
#include "check/Checks.h"
#include "check/Context.h"
#include "text/TextReader.h"

namespace QuenfoldCheck {
namespace {

constexpr const char* kCredits = "credits";

// Joins every digit in the text and ignores other characters, so both "12 lines" and "1a2" give
// 12. No digit is added once the count reaches 100000, which keeps it far inside int.
int creditCount(const std::u16string& text) {
    int count = 0;
    for (char16_t unit : text)
        if (unit >= u'0' && unit <= u'9' && count < 100000) count = count * 10 + (unit - u'0');
    return count;
}

} // namespace

void LoadLanguage(Context& context, const std::string& realLangFile) {
    std::optional<std::string> bytes = context.readFile(realLangFile);
    // An unreadable file is loaded as empty and so is reported as holding no section.
    context.language.setFileBytes(bytes ? *bytes : std::string());
    std::vector<std::string> headers = context.language.headerNames();
    if (headers.empty()) context.report.problem("language", realLangFile, "", "holds no section");
    for (const std::string& name : headers) {
        // A header named twice is loaded and reported only once.
        if (!context.firstVisit("section:" + name)) continue;
        // The credits block is the file's last and is read by the credits reader, which needs no end.
        if (!context.language.loadSection(name) && name != kCredits)
            context.report.problem("language", realLangFile, "[" + name + "]", "the section never closes");
    }
}

void CheckLanguageUse(Context& context, const std::string& realLangFile) {
    for (const std::string& section : context.modelledSections) {
        for (const std::string& key : context.language.keysOf(section)) {
            if (!context.usedTexts.count({section, key}))
                context.report.warn("language", realLangFile, "[" + section + "]", "text `" + key + "` is never used");
        }
    }
    const std::vector<std::string> keys = context.language.keysOf(kCredits);
    if (!keys.empty()) {
        const std::u16string* stated = context.language.find(kCredits, keys.front());
        const int count = stated ? creditCount(*stated) : 0;
        // The first credits key states the count and the rest are the lines, so five keys should
        // state 4.
        const int lines = static_cast<int>(keys.size()) - 1;
        if (count != lines)
            context.report.problem("language", realLangFile, "[credits]",
                                   "states " + std::to_string(count) + " lines but holds " + std::to_string(lines));
    }
}

} // namespace QuenfoldCheck
