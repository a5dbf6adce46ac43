/*
 * Turns a story file into parsed lines. ReadStoryFile reads the whole file, or returns an empty
 * string with one console line. SplitStoryLines cuts the text into views that point into it, so
 * the text must outlive the returned views. ParseStoryLines parses each view into its own
 * ParamList.
 */
#include "game/story/StoryLines.h"

#include "engine/platform/FileSystem.h"
#include "ximage/ParamList.h"

#include <cstdio>

namespace RUV {
namespace {

bool isBreak(char c) { return c == '\n' || c == '\r'; }

// Story files are a few kilobytes; one far larger is not a story and would only cost memory.
constexpr int64_t kLargestStoryFile = 16ll << 20;

} // namespace

std::vector<std::string_view> SplitStoryLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // For example "\r\nA" gives an empty line, then "A"; the loop below skips the whole run of
    // leading breaks.
    if (!text.empty() && isBreak(text.front())) {
        lines.emplace_back();
        while (start < text.size() && isBreak(text[start])) ++start;
    }
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isBreak(text[end])) ++end;
        lines.push_back(text.substr(start, end - start));
        // end is at a break or at the end of the text, so the skip below consumes the whole run of
        // breaks and trailing breaks add no empty line.
        start = end;
        while (start < text.size() && isBreak(text[start])) ++start;
    }
    return lines;
}

std::vector<std::unique_ptr<ParamList>> ParseStoryLines(std::string_view text) {
    std::vector<std::unique_ptr<ParamList>> parsed;
    for (std::string_view line : SplitStoryLines(text)) {
        auto params = std::make_unique<ParamList>();
        params->parse(line);
        parsed.push_back(std::move(params));
    }
    return parsed;
}

std::string ReadStoryFile(const std::string& path) {
    const int64_t size = Kest3::FileSize(path);
    if (size < 0) {
        std::printf("Story file %s cannot be opened: nothing to play\n", path.c_str());
        return {};
    }
    if (size > kLargestStoryFile) {
        std::printf("Story file %s is too large (%lld bytes): nothing to play\n", path.c_str(),
                    static_cast<long long>(size));
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A zero-byte file skips the read and yields empty text, which has no lines.
    if (size > 0 && !Kest3::ReadFilePart(path, bytes.data(), static_cast<uint32_t>(size), 0)) {
        std::printf("Story file %s cannot be read: nothing to play\n", path.c_str());
        return {};
    }
    return bytes;
}

} // namespace RUV
