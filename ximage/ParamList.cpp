/*
 * Splits the parameter part of a name into parallel key and value lists. parse skips the base
 * word, then reads each key with an optional `=` and either a list split by `,` `;` `|` or a run
 * of quoted values. Repeated keys are all kept: has looks at every copy, values and join at the
 * first, get at the first with enough values.
 */
#include "ximage/ParamList.h"

namespace {

// Only the text after the first space, backspace or `<` is parsed, so text without one of them
// gives no keys.
bool isBaseEnd(char c) { return c == '<' || c == ' ' || c == '\b'; }
bool isSkipped(char c) { return c == ' ' || c == '\b' || c == '<' || c == '>'; }
bool isKeyEnd(char c) { return c == '=' || c == ' ' || c == '<' || c == '>' || c == '\b'; }
bool isValueEnd(char c) { return isKeyEnd(c); }
bool isListSeparator(char c) { return c == ',' || c == ';' || c == '|'; }

} // namespace

void ParamList::clear() {
    keys_.clear();
    values_.clear();
}

void ParamList::parse(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t p = 0;
    while (p < n && !isBaseEnd(text[p])) ++p;
    if (p >= n) return;
    ++p;

    while (p < n) {
        while (p < n && isSkipped(text[p])) ++p;
        if (p >= n) return;
        const std::size_t keyStart = p;
        while (p < n && !isKeyEnd(text[p])) ++p;
        if (p >= n) return;  // a key running to the end of the text is dropped
        std::string key(text.substr(keyStart, p - keyStart));
        std::vector<std::string> values;
        bool ended = false;

        // A key without `=` is stored with no values, e.g. `<hidden>`.
        if (text[p] == '=') {
            ++p;
            if (p < n && text[p] == '"') {
                // Quoted values: "a" or "a","b"; the character between two quoted values is skipped,
                // and the next value's opening character with it.
                for (;;) {
                    const std::size_t start = p + 1;
                    std::size_t close = start;
                    while (close < n && text[close] != '"') ++close;
                    if (close + 1 >= n) {  // no closing quote, or nothing after it
                        ended = true;
                        break;
                    }
                    values.emplace_back(text.substr(start, close - start));
                    p = close + 1;
                    // After a closing quote, a space, `<`, `>` or backspace ends the list; any
                    // other character, `=` included, is skipped as the separator.
                    if (isValueEnd(text[p]) && text[p] != '=') break;
                    ++p;
                    if (p >= n) {
                        ended = true;
                        break;
                    }
                }
            } else {
                for (;;) {
                    const std::size_t start = p;
                    while (p < n && !isValueEnd(text[p]) && !isListSeparator(text[p])) ++p;
                    if (p >= n) {  // the last value runs to the end of the text: dropped
                        ended = true;
                        break;
                    }
                    values.emplace_back(text.substr(start, p - start));
                    if (!isListSeparator(text[p])) break;
                    ++p;
                }
            }
        }
        // A key is empty only when `=` follows a skipped character, as in `< =x>`; its values are
        // consumed but not stored.
        if (!key.empty()) {
            keys_.push_back(std::move(key));
            values_.push_back(std::move(values));
        }
        if (ended) return;
    }
}

bool ParamList::has(std::string_view key, std::string_view value) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] != key) continue;
        // An empty `value` matches even a key with no values.
        if (value.empty()) return true;
        for (const auto& v : values_[i])
            if (v == value) return true;
    }
    return false;
}

std::string ParamList::get(std::string_view key, std::size_t index) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key && values_[i].size() > index) return values_[i][index];
    return {};
}

// Example: values a, b, c with from 1 give "b,c"; an unknown key, or a from past the end, gives an
// empty string.
std::string ParamList::join(std::string_view key, std::size_t from) const {
    const auto* list = values(key);
    if (!list) return {};
    std::string out;
    for (std::size_t i = from; i < list->size(); ++i) {
        if (i > from) out += ',';
        out += (*list)[i];
    }
    return out;
}

const std::vector<std::string>* ParamList::values(std::string_view key) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &values_[i];
    return nullptr;
}
