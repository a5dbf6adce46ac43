#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// What the link command language acts on. Every control is named with the two-part name
// "screen/control"; unknown names are the target's business (the manager ignores them).
class LinkCommandTarget {
public:
    virtual ~LinkCommandTarget() = default;
    virtual void enable(const std::string& control) = 0;
    virtual void disable(const std::string& control) = 0;
    virtual void hide(const std::string& control) = 0;
    virtual void unhide(const std::string& control) = 0;
    virtual void changeLink(const std::string& control, const std::string& link) = 0;
    virtual void setPressed(const std::string& control, bool pressed) = 0;
    virtual void setText(const std::string& control, const std::string& text) = 0;
    virtual void setValue(const std::string& control, float value) = 0;
    virtual void setStep(const std::string& control, float step) = 0;
    virtual bool pressed(const std::string& control) = 0;
    virtual bool clicked(const std::string& control) = 0;
};

// Runs the commands of `text` from `position` to the brace that closes the block it stands in, or to
// the end of the text:
//   enable(c) disable(c) hide(c) unhide(c) change_link(c, link) set_pressed(c, 1) set_text(c, text)
//   set_value(c, number) set_step(c, number)
//   if(pressed(c)) { ... } else { ... }     if(!clicked(c)) { ... }     // comment to the end of the line
// Unknown commands and conditions are skipped; malformed text never reads past its end.
void runLinkCommands(std::string_view text, std::size_t position, LinkCommandTarget& target);
