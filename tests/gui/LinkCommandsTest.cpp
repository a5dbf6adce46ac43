/*
 * Tests runLinkCommands, which reads a command text from a start position and calls the matching
 * methods of a LinkCommandTarget. Recorder turns every call into a log line and answers clicked
 * and pressed from two name sets, so each test only compares the log with the lines it expects.
 */
#include "gui/LinkCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Writes every command it receives as one line; conditions answer from two sets.
class Recorder : public LinkCommandTarget {
public:
    // A name counts as pressed or clicked only when it is in the set; the table never fills
    // pressedControls, so every pressed() condition there is false.
    std::set<std::string> pressedControls, clickedControls;
    std::vector<std::string> log;

    void enable(const std::string& c) override { log.push_back("enable " + c); }
    void disable(const std::string& c) override { log.push_back("disable " + c); }
    void hide(const std::string& c) override { log.push_back("hide " + c); }
    void unhide(const std::string& c) override { log.push_back("unhide " + c); }
    void changeLink(const std::string& c, const std::string& l) override { log.push_back("link " + c + " " + l); }
    void setPressed(const std::string& c, bool p) override { log.push_back("pressed " + c + " " + (p ? "1" : "0")); }
    void setText(const std::string& c, const std::string& t) override { log.push_back("text " + c + " " + t); }
    // std::to_string prints six decimals, so set_value(s/a, 0.5) is expected as value s/a
    // 0.500000.
    void setValue(const std::string& c, float v) override { log.push_back("value " + c + " " + std::to_string(v)); }
    void setStep(const std::string& c, float v) override { log.push_back("step " + c + " " + std::to_string(v)); }
    bool pressed(const std::string& c) override { return pressedControls.count(c) != 0; }
    bool clicked(const std::string& c) override { return clickedControls.count(c) != 0; }
};

struct Case {
    const char* text;
    std::set<std::string> clicked;
    std::vector<std::string> want;
};

// Notable rows: yes as a set_pressed argument gives 0; set_text keeps hello, world as one text; an
// unknown command or condition is skipped with its block while later commands still run; a stray
// closing brace ends the run; an else without an if skips its block; an unclosed command or block
// still runs, an unclosed condition runs nothing.
const Case kCases[] = {
    {"enable(s/a) disable( s/b ) hide(s/c)unhide(s/d)", {}, {"enable s/a", "disable s/b", "hide s/c", "unhide s/d"}},
    {"change_link(s/a, ../menu/x) set_pressed(s/a,1) set_pressed(s/a, yes)", {},
     {"link s/a ../menu/x", "pressed s/a 1", "pressed s/a 0"}},
    {"set_text(s/a, hello, world) set_value(s/a, 0.5) set_step(s/a, 2)", {},
     {"text s/a hello, world", "value s/a 0.500000", "step s/a 2.000000"}},
    {"if(!clicked(menu/ok)){hide(menu/panel)}else{unhide(menu/panel)}", {}, {"hide menu/panel"}},
    {"if(!clicked(menu/ok)){hide(menu/panel)}else{unhide(menu/panel)}", {"menu/ok"}, {"unhide menu/panel"}},
    {"if(clicked(a/b)){ if(pressed(a/c)){hide(a/x)} else {hide(a/y)} enable(a/z) } disable(a/w)", {"a/b"},
     {"hide a/y", "enable a/z", "disable a/w"}},
    {"if(clicked(a/b)){ {hide(a/x)} hide(a/y) } else { hide(a/z) }", {},
     {"hide a/z"}},
    {"// hide(a/x)\nhide(a/y) // and more\n", {}, {"hide a/y"}},
    {"explode(a/x) if(hovered(a/b)){hide(a/c)} hide(a/d)", {}, {"hide a/d"}},
    {"hide(a/x)} hide(a/y)", {}, {"hide a/x"}},
    {"else{hide(a/x)} hide(a/y)", {}, {"hide a/y"}},
    {"hide(a/x", {}, {"hide a/x"}},
    {"if(clicked(a/b)){hide(a/x)", {"a/b"}, {"hide a/x"}},
    {"if(clicked(a/b", {"a/b"}, {}},
    {"", {}, {}},
};

TEST(LinkCommands, TableOfCommandTexts) {
    for (const Case& c : kCases) {
        Recorder r;
        r.clickedControls = c.clicked;
        runLinkCommands(c.text, 0, r);
        EXPECT_EQ(r.log, c.want) << c.text;
    }
}

TEST(LinkCommands, ARunFromAPositionEndsAtItsBlocksClosingBrace) {
    const std::string text = "{hide(a/one)}{hide(a/two) if(clicked(a/b)){hide(a/three)}}{hide(a/four)}";
    Recorder r;
    r.clickedControls = {"a/b"};
    // Starting at hide(a/two) runs the rest of that block, nested if included, and stops at its
    // closing brace, so hide(a/one) and hide(a/four) never run.
    runLinkCommands(text, text.find("hide(a/two)"), r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"hide a/two", "hide a/three"}));
    Recorder beyond;
    // A start beyond the end of the text is expected to run nothing.
    runLinkCommands(text, text.size() + 10, beyond);
    EXPECT_TRUE(beyond.log.empty());
}

TEST(LinkCommands, DeepNestingNeitherRecursesNorReadsPastTheEnd) {
    std::string text;
    // One hundred thousand unclosed if blocks; with a/b clicked every condition holds, so only the
    // innermost hide is expected.
    for (int i = 0; i < 100000; ++i) text += "if(clicked(a/b)){";
    text += "hide(a/x)";
    Recorder r;
    r.clickedControls = {"a/b"};
    runLinkCommands(text, 0, r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"hide a/x"}));
}

} // namespace
