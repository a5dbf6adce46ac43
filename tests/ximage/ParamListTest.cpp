#include "ximage/ParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<std::string, std::vector<std::string>>>;

Keys parsed(const std::string& text) {
    ParamList list;
    list.parse(text);
    Keys out;
    for (std::size_t i = 0; i < list.size(); ++i) out.emplace_back(list.key(i), list.valuesAt(i));
    return out;
}

struct Case {
    const char* text;
    Keys want;
};

const Case kCases[] = {
    // The base is not stored; a name without a separator has no parameters.
    {"plainword", {}},
    {"door", {}},
    {"door <take>", {{"take", {}}}},
    {"door <take key=a,b>", {{"take", {}}, {"key", {"a", "b"}}}},
    {"<anim=loop,0,10,2s x>", {{"anim", {"loop", "0", "10", "2s"}}, {"x", {}}}},
    {"obj <v=1;2|3>", {{"v", {"1", "2", "3"}}}},
    {"obj <a=1 b=2>", {{"a", {"1"}}, {"b", {"2"}}}},
    {"obj <emit=a,,b>", {{"emit", {"a", "", "b"}}}},
    // Quoted values keep spaces; several quoted values follow one another.
    {"obj <say=\"hi there\" x>", {{"say", {"hi there"}}, {"x", {}}}},
    {"obj <say=\"a\",\"b c\">", {{"say", {"a", "b c"}}}},
    // A quoted value needs at least one character after its closing quote.
    {"obj <say=\"hi\"", {{"say", {}}}},
    {"obj <say=\"unclosed>", {{"say", {}}}},
    // A last value running to the end of the text is dropped and parsing ends.
    {"obj <x=5", {{"x", {}}}},
    {"obj <x=1,2", {{"x", {"1"}}}},
    {"obj <a=1 b=2", {{"a", {"1"}}, {"b", {}}}},
    // A key running to the end without a terminator is dropped.
    {"obj <take", {}},
    {"obj <a> take", {{"a", {}}}},
    // An empty key (as in ==) drops its values.
    {"obj <==5>", {}},
    {"obj <a==5>", {{"a", {""}}}},
    // Backspace separates like a space; runs of separators are skipped.
    {"obj\bkey=1\bnext>", {{"key", {"1"}}, {"next", {}}}},
    {"obj <<  >> k>", {{"k", {}}}},
    // The same key may occur more than once.
    {"obj <k=1 k=2>", {{"k", {"1"}}, {"k", {"2"}}}},
    {"", {}},
    {"<", {}},
    {"a <=>", {}},
};

TEST(ParamList, ParsesNamesByTheArtistsRules) {
    for (const Case& c : kCases) EXPECT_EQ(parsed(c.text), c.want) << "text: " << c.text;
}

TEST(ParamList, ParseAppendsAndClearEmpties) {
    ParamList list;
    list.parse("a <x>");
    list.parse("b <y=1>");
    EXPECT_EQ(list.size(), 2u);
    list.clear();
    EXPECT_EQ(list.size(), 0u);
}

TEST(ParamList, Lookups) {
    ParamList list;
    list.parse("obj <k> k=1,2 m=\"q\" e=a,b,c>");
    struct HasCase {
        const char* key;
        const char* value;
        bool want;
    } const hasCases[] = {
        {"k", nullptr, true}, {"k", "", true}, {"k", "2", true}, {"k", "3", false},
        {"m", "q", true}, {"z", nullptr, false}, {"z", "1", false},
    };
    for (const auto& c : hasCases)
        EXPECT_EQ(c.value ? list.has(c.key, c.value) : list.has(c.key), c.want) << c.key << "=" << (c.value ? c.value : "");

    // get skips keys with too few values and finds the first that has enough.
    EXPECT_EQ(list.get("k"), "1");
    EXPECT_EQ(list.get("k", 1), "2");
    EXPECT_EQ(list.get("k", 2), "");
    EXPECT_EQ(list.get("none"), "");
    // join uses the first key of that name, even when it has no values.
    EXPECT_EQ(list.join("k"), "");
    EXPECT_EQ(list.join("e"), "a,b,c");
    EXPECT_EQ(list.join("e", 1), "b,c");
    EXPECT_EQ(list.join("missing"), "");
}

} // namespace
