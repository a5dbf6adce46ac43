// The control kinds, one line each: the registry name a group's keys carry and the kind's prototype.
// "button", "checkbox" and "radio" all make a Sub_Button. A new kind adds its include and its line.
#include "gui/ControlKinds.h"

#include "gui/IScreenKeyboard.h"
#include "gui/Sub_Background.h"
#include "gui/Sub_Button.h"
#include "gui/Sub_Canvas.h"
#include "gui/Sub_Cursor.h"
#include "gui/Sub_Inventory.h"
#include "gui/Sub_Label.h"
#include "gui/Sub_Layer.h"
#include "gui/Sub_List.h"
#include "gui/Sub_ProgressBar.h"
#include "gui/Sub_Slider.h"
#include "gui/Sub_TextBox.h"
#include "gui/Virtual_Keyboard.h"

namespace {

template <class Kind>
const Super_Control::Sub_Controll* prototypeOf() {
    static const Kind prototype;
    return &prototype;
}

const ControlKind kKinds[] = {
    {"background", prototypeOf<Sub_Background>()},
    {"button", prototypeOf<Sub_Button>()},
    {"canvas", prototypeOf<Sub_Canvas>()},
    {"checkbox", prototypeOf<Sub_Button>()},
    {"cursor", prototypeOf<Sub_Cursor>()},
    {"inventory", prototypeOf<Sub_Inventory>()},
    {"label", prototypeOf<Sub_Label>()},
    {"list", prototypeOf<Sub_List>()},
    {"progressbar", prototypeOf<Sub_ProgressBar>()},
    {"radio", prototypeOf<Sub_Button>()},
    {"slider", prototypeOf<Sub_Slider>()},
    {"textbox", prototypeOf<Sub_TextBox>()},
};

} // namespace

std::span<const ControlKind> controlKinds() { return kKinds; }

const Super_Control::Sub_Controll& layerKind() { return *prototypeOf<Sub_Layer>(); }

// Every language the characters file can carry; the globe key walks through them.
std::unique_ptr<IScreenKeyboard> createScreenKeyboard(const std::string& folder) {
    auto keyboard = std::make_unique<Virtual_Keyboard>();
    if (!keyboard->init(Virtual_Keyboard::kAllLanguages, folder, 0)) return nullptr;
    return keyboard;
}
