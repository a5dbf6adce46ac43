#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "gui/Super_Control.h"

class ParamList;

// The control kinds by registry name. A control's kind is the registry name among its group's keys
// (the last alphabetically when there are several); a group with none is a Sub_Layer. The prototypes
// are listed in gui/ControlKinds.cpp, one line per kind.
namespace ControlRegistry {

// The twelve registry names, alphabetically.
inline constexpr std::string_view kNames[] = {"background", "button",   "canvas",      "checkbox",
                                              "cursor",     "inventory", "label",       "list",
                                              "progressbar", "radio",    "slider",      "textbox"};

// The registry name chosen by `params`; empty when none is present.
std::string kindOf(const ParamList& params);
// The prototype of that kind; none for an empty or unknown name (a kind not built in).
const Super_Control::Sub_Controll* prototype(std::string_view kind);
// The plain layer control's prototype.
const Super_Control::Sub_Controll& layerPrototype();

} // namespace ControlRegistry
