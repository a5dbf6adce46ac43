// The control kinds, one line each: the registry name a group's keys carry and the kind's prototype.
// "button", "checkbox" and "radio" all make a Sub_Button. A new kind adds its include and its line.
#include "gui/ControlKinds.h"

#include "gui/IScreenKeyboard.h"
#include "gui/Sub_Background.h"
#include "gui/Sub_Canvas.h"
#include "gui/Sub_Cursor.h"
#include "gui/Sub_Label.h"
#include "gui/Sub_Layer.h"
#include "gui/Sub_TextBox.h"

namespace {

template <class Kind>
const Super_Control::Sub_Controll* prototypeOf() {
    static const Kind prototype;
    return &prototype;
}

const ControlKind kKinds[] = {
    {"background", prototypeOf<Sub_Background>()},
    {"canvas", prototypeOf<Sub_Canvas>()},
    {"cursor", prototypeOf<Sub_Cursor>()},
    {"label", prototypeOf<Sub_Label>()},
    {"textbox", prototypeOf<Sub_TextBox>()},
};

} // namespace

std::span<const ControlKind> controlKinds() { return kKinds; }

const Super_Control::Sub_Controll& layerKind() { return *prototypeOf<Sub_Layer>(); }

std::unique_ptr<IScreenKeyboard> createScreenKeyboard(const std::string&) { return nullptr; }
