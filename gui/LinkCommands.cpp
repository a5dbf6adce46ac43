/*
 * Interprets a small command language starting at a text position. A Reader walks the characters,
 * skipping blanks and "//" comments. runLinkCommands pulls words from it and sends known command
 * names through runCommand to a LinkCommandTarget. Conditions are answered by the target's pressed
 * and clicked queries through readCondition. If/else blocks are tracked with a stack of open
 * blocks and the outcome of the last if; blocks that must not run are jumped over by
 * skipBlockBody, so their commands never reach the target.
 */
#include "gui/LinkCommands.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Characters are cast to unsigned char because std::isspace is undefined for negative values other
// than EOF.
std::string trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Reads the text over the command language's tokens, never past its end.
class Reader {
public:
    // A position past the end is clamped to the text size, so every later read starts in range:
    // position 50 in a 10-character text gives pos_ 10 and atEnd() true.
    Reader(std::string_view text, std::size_t position) : text_(text), pos_(position < text.size() ? position : text.size()) {}

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    // At the end it returns '\0', which matches no character the callers pass to take, so take
    // fails there without moving.
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    void skipOne() {
        if (pos_ < text_.size()) ++pos_;
    }
    // Empty when the next character is not a letter, digit or underscore; runLinkCommands relies
    // on that to step over stray characters.
    std::string word() {
        skipBlanks();
        std::size_t begin = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
        return std::string(text_.substr(begin, pos_ - begin));
    }
    // The text up to the next ")" (taken, not returned); the rest of the text when there is none.
    std::string argumentsUpToParen() {
        // There is no nesting: for "pressed(c))" this returns "c" and consumes only the first ")",
        // leaving the second for the caller to take.
        std::size_t close = text_.find(')', pos_);
        if (close == std::string_view::npos) close = text_.size();
        std::string inside(text_.substr(pos_, close - pos_));
        pos_ = close < text_.size() ? close + 1 : close;
        return inside;
    }
    // Skips a block whose "{" has just been taken, nested blocks and comments included.
    void skipBlockBody() {
        // Depth starts at 1 for the "{" already taken; unbalanced text stops at the end. Comments
        // are skipped whole, so braces inside them are not counted.
        int depth = 1;
        while (depth > 0 && pos_ < text_.size()) {
            if (startsComment()) {
                skipComment();
                continue;
            }
            char c = text_[pos_++];
            if (c == '{') ++depth;
            if (c == '}') --depth;
        }
    }

private:
    // Needs two characters left, so a lone "/" at the end is not a comment.
    bool startsComment() const { return pos_ + 1 < text_.size() && text_[pos_] == '/' && text_[pos_ + 1] == '/'; }
    void skipComment() {
        std::size_t end = text_.find('\n', pos_);
        // A comment without a newline runs to the end of the text.
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    }
    void skipBlanks() {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (startsComment()) {
                skipComment();
            } else {
                break;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_;
};

struct Arguments {
    std::string first;
    std::string rest;  // everything after the first comma: texts and links may hold commas
};

// Splits at the first comma only: "c, a, b" gives first "c" and rest "a, b"; with no comma, rest
// is empty.
Arguments splitArguments(std::string_view inside) {
    std::size_t comma = inside.find(',');
    if (comma == std::string_view::npos) return {trim(inside), {}};
    return {trim(inside.substr(0, comma)), trim(inside.substr(comma + 1))};
}

// strtof yields 0 when the text holds no number, so "" or "abc" sets the value to 0.
float toNumber(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Names not listed here fall through without any call. set_pressed is true only for the exact
// trimmed text "1"; "true" gives false.
void runCommand(const std::string& name, const Arguments& a, LinkCommandTarget& target) {
    if (name == "enable") target.enable(a.first);
    else if (name == "disable") target.disable(a.first);
    else if (name == "hide") target.hide(a.first);
    else if (name == "unhide") target.unhide(a.first);
    else if (name == "change_link") target.changeLink(a.first, a.rest);
    else if (name == "set_pressed") target.setPressed(a.first, a.rest == "1");
    else if (name == "set_text") target.setText(a.first, a.rest);
    else if (name == "set_value") target.setValue(a.first, toNumber(a.rest));
    else if (name == "set_step") target.setStep(a.first, toNumber(a.rest));
}

// "( [!] name ( control ) )" after "if"; nullopt when the text is not a condition we know.
std::optional<bool> readCondition(Reader& in, LinkCommandTarget& target) {
    // On a nullopt return, whatever was read up to that point stays consumed.
    if (!in.take('(')) return std::nullopt;
    const bool negate = in.take('!');
    const std::string name = in.word();
    if (!in.take('(')) return std::nullopt;
    const std::string control = trim(in.argumentsUpToParen());
    // The ")" that closes the whole condition; a missing one is tolerated because take only
    // consumes on a match.
    in.take(')');
    bool value;
    if (name == "pressed") value = target.pressed(control);
    else if (name == "clicked") value = target.clicked(control);
    else return std::nullopt;
    return negate ? !value : value;
}

} // namespace

void runLinkCommands(std::string_view text, std::size_t position, LinkCommandTarget& target) {
    Reader in(text, position);
    // Blocks entered and not yet closed; true for the block of an if whose condition held, so that
    // an "else" after its closing brace is skipped.
    std::vector<bool> open;
    // Outcome of the if just before, for a following "else".
    enum class LastIf { None, Held, Failed } lastIf = LastIf::None;
    while (!in.atEnd()) {
        // A "}" with no open block closes the block the start position stood in, which ends the
        // run.
        if (in.take('}')) {
            if (open.empty()) return;
            // Closing the block of a held if records Held so a following else is skipped; closing
            // any other block clears the outcome.
            lastIf = open.back() ? LastIf::Held : LastIf::None;
            open.pop_back();
            continue;
        }
        if (in.take('{')) {
            open.push_back(false);
            lastIf = LastIf::None;
            continue;
        }
        const std::string name = in.word();
        // A character that cannot start a word, such as ";" or a stray ")", is stepped over one at
        // a time.
        if (name.empty()) {
            in.skipOne();
            continue;
        }
        if (name == "if") {
            std::optional<bool> condition = readCondition(in, target);
            // An unknown or malformed condition counts as false, so its block is skipped and an
            // else after it runs.
            const bool holds = condition.value_or(false);
            // An if without a block only records its outcome; the next else still decides from it.
            if (!in.take('{')) {
                lastIf = holds ? LastIf::Held : LastIf::Failed;
                continue;
            }
            if (holds) {
                open.push_back(true);
            } else {
                // A failed if's whole block is jumped over, so its commands never reach the
                // target.
                in.skipBlockBody();
                lastIf = LastIf::Failed;
            }
            continue;
        }
        if (name == "else") {
            // Only a Failed outcome runs the else; Held or None skip it. A run else block is
            // pushed as false, so closing it clears the outcome.
            const bool run = lastIf == LastIf::Failed;
            lastIf = LastIf::None;
            if (!in.take('{')) continue;
            if (run) open.push_back(false);
            else in.skipBlockBody();
            continue;
        }
        // Any other word clears the outcome, so in "if(..){..} foo else{..}" the else does not
        // run.
        lastIf = LastIf::None;
        // A word not followed by "(" is ignored.
        if (!in.take('(')) continue;
        runCommand(name, splitArguments(in.argumentsUpToParen()), target);
    }
}
