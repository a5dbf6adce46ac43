/*
 * Reads an art folder's two lists into PsdLayerList. layers_PK.txt is read line by line: group
 * begin and end lines keep a stack of names, and the joined stack becomes each layer's group path.
 * paths.txt is read as whitespace-separated tokens of counts, names and seven numbers per point.
 * Each file is read whole and refused above 64 MiB, and each count is checked against the bytes
 * left before anything is allocated. Skipped lines and cut-off paths are printed and appended to
 * problems, which these readers do not clear.
 */
#include "ximage/PsdLayerList.h"

#include "engine/platform/FileSystem.h"
#include "ximage/Numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Art folders are small; a larger file is damaged or not ours and is not read into memory.
constexpr int64_t kMaxListBytes = 64ll << 20;

// An empty file succeeds with an empty `out`. Once the size is accepted, `out` is replaced even if
// the read then comes up short and fails.
bool readWhole(const std::string& path, std::string& out) {
    auto file = Kest3::GetFileSystem().Open(path, "rb");
    if (!file || !file->IsOpen()) return false;
    const int64_t size = file->GetSize();
    if (size < 0 || size > kMaxListBytes) {
        std::printf("error: plik %s jest za duzy\n", path.c_str());
        return false;
    }
    out.assign(static_cast<std::size_t>(size), '\0');
    return size == 0 || file->Read(out.data(), static_cast<uint32_t>(size)) == static_cast<uint32_t>(size);
}

// Decimal integer conversion that stops at the first non-digit and saturates instead of overflowing.
int32_t toInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping the magnitude at INT32_MAX + 1 keeps both ends reachable: "-2147483648" gives
        // INT32_MIN, " 12px" gives 12 and "abc" gives 0.
        if (v > INT32_MAX) v = int64_t(INT32_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Reads a backquoted name at `p` (which must be a backquote); false when it is not closed.
bool readQuoted(std::string_view line, std::size_t& p, std::string& out) {
    if (p >= line.size() || line[p] != '`') return false;
    const std::size_t close = line.find('`', p + 1);
    if (close == std::string_view::npos) return false;
    out.assign(line.substr(p + 1, close - p - 1));
    p = close + 1;
    return true;
}

bool parseLayerLine(std::string_view line, PsdLayer& layer) {
    // A layer line is a leading word, then the backquoted file, then the backquoted name, then
    // nine fields, each part separated by one space; the last field takes the rest of the line. A
    // missing separator or an empty last field fails the line.
    std::size_t p = line.find(' ');
    if (p == std::string_view::npos) return false;
    ++p;
    if (!readQuoted(line, p, layer.file)) return false;
    if (p >= line.size() || line[p] != ' ') return false;
    ++p;
    if (!readQuoted(line, p, layer.name)) return false;
    if (p >= line.size() || line[p] != ' ') return false;
    ++p;
    std::string_view fields[9];
    for (int k = 0; k < 9; ++k) {
        if (k < 8) {
            const std::size_t space = line.find(' ', p);
            if (space == std::string_view::npos) return false;
            fields[k] = line.substr(p, space - p);
            p = space + 1;
        } else {
            if (p >= line.size()) return false;
            fields[k] = line.substr(p);
        }
    }
    // Fields that are not numbers read as 0 instead of failing the line; field eight is kept as
    // the blend text.
    layer.left = toInt(fields[0]);
    layer.top = toInt(fields[1]);
    layer.width = toInt(fields[2]);
    layer.height = toInt(fields[3]);
    layer.value5 = toInt(fields[4]);
    layer.value6 = toInt(fields[5]);
    layer.value7 = toInt(fields[6]);
    layer.blend.assign(fields[7]);
    layer.visible = toInt(fields[8]);
    return true;
}

std::string joinGroups(const std::vector<std::string>& stack) {
    std::string path;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i) path += '/';
        path += stack[i];
    }
    return path;
}

// Whitespace-separated tokens over the bytes of paths.txt.
class TokenStream {
public:
    explicit TokenStream(std::string_view text) : text_(text) {}

    bool word(std::string_view& out) {
        skipSpace();
        if (pos_ >= text_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
        out = text_.substr(start, pos_ - start);
        return true;
    }
    // Accepts a leading number such as "12x" as 12. Fails on a word with no digits, or on a value
    // outside the int64 range, which sets errno.
    bool integer(int64_t& out) {
        std::string_view w;
        if (!word(w)) return false;
        std::string s(w);
        char* end = nullptr;
        errno = 0;
        out = std::strtoll(s.c_str(), &end, 10);
        return end != s.c_str() && errno == 0;
    }
    // Unlike integer, errno is not checked here, so an out-of-range value is kept as strtof
    // returns it.
    bool number(float& out) {
        std::string_view w;
        if (!word(w)) return false;
        std::string s(w);
        char* end = nullptr;
        out = std::strtof(s.c_str(), &end);
        return end != s.c_str();
    }
    // Like fgets into 127 bytes: up to 126 characters, the line feed included when it comes first.
    std::string_view restOfLine() {
        const std::size_t start = pos_;
        // Starts right after the previous token, so the whitespace that ended that token is
        // included.
        while (pos_ < text_.size() && pos_ - start < 126) {
            if (text_[pos_++] == '\n') break;
        }
        return text_.substr(start, pos_ - start);
    }
    std::size_t remaining() const { return text_.size() - pos_; }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The smallest text a count's items can occupy: a number and a separator per field.
constexpr std::size_t kMinPathBytes = 4;      // name, space, subpath count, space
constexpr std::size_t kMinSubpathBytes = 4;   // closed flag and point count
constexpr std::size_t kMinPointBytes = 14;    // seven numbers

// Example: 100 bytes left at 14 bytes per point allow at most 7 points; a negative count always
// fails.
bool countFits(int64_t count, std::size_t remaining, std::size_t perItem) {
    return count >= 0 && static_cast<uint64_t>(count) <= remaining / perItem;
}

bool readPath(TokenStream& in, PsdPath& path) {
    std::string_view word;
    if (!in.word(word)) return false;
    path.name.assign(word);
    std::string_view rest = in.restOfLine();
    // A name with spaces continues on its line: for "my path" the word is "my", and the rest, "
    // path", starts with a printable space, giving "my path". A name alone on its line leaves only
    // the line feed, which is consumed.
    if (!rest.empty() && static_cast<unsigned char>(rest[0]) > 31) {
        std::string tail(rest);
        if (!tail.empty() && tail.back() == '\n') tail.pop_back();
        if (!tail.empty() && tail.back() == '\r') tail.pop_back();
        path.name += tail;
    }
    int64_t subpaths = 0;
    if (!in.integer(subpaths) || !countFits(subpaths, in.remaining(), kMinSubpathBytes)) return false;
    for (int64_t s = 0; s < subpaths; ++s) {
        PsdSubpath sub;
        int64_t closed = 0, count = 0;
        if (!in.integer(closed) || !in.integer(count) || !countFits(count, in.remaining() + 1, kMinPointBytes))
            return false;
        sub.closed = closed != 0;
        sub.pointCount = static_cast<int>(count);
        sub.points.resize(static_cast<std::size_t>(count));
        for (auto& pt : sub.points) {
            float v[7];
            for (float& f : v)
                if (!in.number(f)) return false;
            pt.x = v[0];
            pt.y = v[1];
            pt.fx = v[2];
            pt.fy = v[3];
            pt.bx = v[4];
            pt.by = v[5];
            pt.length = v[6];
            // Straightness is judged on the raw handles, before they are tripled.
            pt.straight = pt.fx == pt.x && pt.fy == pt.y && pt.bx == pt.x && pt.by == pt.y;
            pt.fx *= 3;
            pt.fy *= 3;
            pt.bx *= 3;
            pt.by *= 3;
        }
        // Example: an open subpath with point lengths 10, 20 and 30 is 30 long, because its last
        // point starts no segment; closed, it is 60 long.
        for (std::size_t k = 0; k < sub.points.size(); ++k)
            if (k + 1 < sub.points.size() || sub.closed) sub.length += sub.points[k].length;
        path.length += sub.length;
        path.subpaths.push_back(std::move(sub));
    }
    path.subpathCount = static_cast<int>(path.subpaths.size());
    path.found = true;
    return true;
}

} // namespace

// Both files use the same string; readWhole reassigns it completely before parsePaths sees it.
void PsdLayerList::read(const std::string& dir) {
    folder = dir;
    std::string text;
    if (readWhole(dir + "/layers_PK.txt", text)) parseLayers(text);
    if (readWhole(dir + "/paths.txt", text)) parsePaths(text);
}

void PsdLayerList::parseLayers(std::string_view text) {
    layers.clear();
    header[0] = header[1] = header[2] = 0;
    std::vector<std::string> groups;
    std::string groupPath;
    std::size_t start = 0;
    int lineNumber = 0;
    // The text is split on line feeds, with a trailing carriage return dropped; the last line
    // needs no line feed.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;

        // The header's numbers are split by single spaces, and the third one keeps only its first
        // character: "800 600 3" gives 800, 600, 3, while "800 600 12" gives 800, 600, 1.
        if (lineNumber++ == 0) {
            const std::size_t s1 = line.find(' ');
            const std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
            header[0] = toInt(line.substr(0, s1));
            if (s1 != std::string_view::npos) header[1] = toInt(line.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1));
            if (s2 != std::string_view::npos && s2 + 1 < line.size()) header[2] = toInt(line.substr(s2 + 1, 1));
            continue;
        }
        if (line.empty()) continue;
        // The sixth character tells the group lines apart: B opens a group named by the first
        // backquoted text, and E closes the innermost open group. An E with no open group changes
        // nothing.
        if (line[0] == 'g' && line.size() > 5 && line[5] == 'B') {
            const std::size_t open = line.find('`');
            const std::size_t close = open == std::string_view::npos ? open : line.find('`', open + 1);
            if (close == std::string_view::npos) {
                std::printf("warning: layers_PK.txt: linia %d bez nazwy grupy\n", lineNumber);
                problems.push_back("layers_PK.txt:" + std::to_string(lineNumber) + ": group line without a name");
                continue;
            }
            groups.emplace_back(line.substr(open + 1, close - open - 1));
            groupPath = joinGroups(groups);
        } else if (line[0] == 'g' && line.size() > 5 && line[5] == 'E') {
            if (!groups.empty()) groups.pop_back();
            groupPath = joinGroups(groups);
        } else if (line[0] == 'l') {
            PsdLayer layer;
            if (!parseLayerLine(line, layer)) {
                std::printf("warning: layers_PK.txt: niepelna linia %d pominieta\n", lineNumber);
                problems.push_back("layers_PK.txt:" + std::to_string(lineNumber) + ": incomplete layer line skipped");
                continue;
            }
            layer.groupPath = groupPath;
            layers.push_back(std::move(layer));
        }
    }
}

// Paths read before a failing one are kept.
void PsdLayerList::parsePaths(std::string_view text) {
    paths.clear();
    TokenStream in(text);
    int64_t count = 0;
    if (!in.integer(count)) {
        problems.push_back("paths.txt: no path count");
        return;
    }
    if (!countFits(count, in.remaining(), kMinPathBytes)) {
        std::printf("error: paths.txt: liczba sciezek %lld nie pasuje do pliku\n", static_cast<long long>(count));
        problems.push_back("paths.txt: the path count " + std::to_string(count) + " does not fit the file");
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        PsdPath path;
        if (!readPath(in, path)) {
            std::printf("error: paths.txt: sciezka %lld niepelna, reszta pliku pominieta\n", static_cast<long long>(i));
            problems.push_back("paths.txt: path " + std::to_string(i) + " is incomplete; the rest is skipped");
            return;
        }
        paths.push_back(std::move(path));
    }
}

// No match gives a default path with found false; the copy can be translated without changing the
// list.
PsdPath PsdLayerList::findPath(std::string_view name) const {
    for (const auto& p : paths)
        if (p.name == name) return p;
    return PsdPath{};
}
