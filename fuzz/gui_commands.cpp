// The link command language: any text, run from any position, with conditions that answer from the
// control name so both branches of an if are taken.
#include "gui/LinkCommands.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

class Target : public LinkCommandTarget {
public:
    void enable(const std::string&) override {}
    void disable(const std::string&) override {}
    void hide(const std::string&) override {}
    void unhide(const std::string&) override {}
    void changeLink(const std::string&, const std::string&) override {}
    void setPressed(const std::string&, bool) override {}
    void setText(const std::string&, const std::string&) override {}
    void setValue(const std::string&, float) override {}
    void setStep(const std::string&, float) override {}
    bool pressed(const std::string& c) override { return c.size() % 2 == 0; }
    bool clicked(const std::string& c) override { return c.size() % 3 == 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Target target;
    runLinkCommands(text, 0, target);
    runLinkCommands(text, data[0], target);
    return 0;
}
