/*
 * Implements a single-line text entry box. load takes the initial text from the label block, then
 * reads the length limit, the focus mode and the cursor flag. Each update sets focus from presses
 * on the area, opens the manager's on-screen keyboard for this box, copies the keyboard's text
 * back once it finishes, and applies one typed character from the engine's queue. draw shows text_
 * through the label block, with a blinking bar appended while focused. A Forced box stays focused
 * whatever the pointer or setPressed do.
 */
#include "gui/Sub_TextBox.h"

#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "gui/TextKeys.h"

namespace {

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;

// Pops until the queue reports 0, throwing every pending character away.
void emptyCharacterQueue() {
    while (Kest3::PopChar() != 0) {
    }
}

} // namespace

std::unique_ptr<Super_Control::Sub_Controll> Sub_TextBox::newInstance() const {
    return std::make_unique<Sub_TextBox>();
}

void Sub_TextBox::load(const ControlLayers& layers, const ParamList& params) {
    readLabelKeys(layers, params, control(), screen().styles(), block_);
    text_ = block_.text();
    // A negative max means typed characters are never limited, and 0 leaves the keyboard's own
    // limit in place when it opens.
    if (params.has("max")) maxLength_ = std::atoi(params.get("max").c_str());
    if (params.has("focus")) focus_ = Focused;
    // Read after "focus", so a box with both keys ends up Forced.
    if (params.has("force")) focus_ = Forced;
    if (params.has("nocursor")) cursor_ = false;
    normal_ = findPicture(layers, "normal");
    area_ = findPicture(layers, "area");
}

void Sub_TextBox::draw() {
    normal_.draw(&control());
    // The cursor is added to a copy, so it never enters text_. block_'s text is overwritten on
    // every draw.
    std::u16string shown = text_;
    // Bit 5 of the 60-per-second tick: the cursor blinks with a period of 64 ticks.
    if (cursor_ && focus_ != NotFocused && (Kest3::TimeTicks60() & 32) != 0) shown += u'|';
    block_.setText(shown);
    block_.draw(0, 0, -1, -1);
}

void Sub_TextBox::update() {
    ++updates_;
    const PointerState& mouse = pointer();
    // Focus changes only while the button is held, so a press outside the area unfocuses a box
    // that is not Forced.
    if (mouse.held() && focus_ != Forced) {
        const int before = focus_;
        focus_ = area_.contains(mouse.now.x, mouse.now.y) ? Focused : NotFocused;
        // A box that starts focused opens the keyboard on its first press as well.
        if (focus_ == Focused && (before == NotFocused || mouse.wentDown())) takeKeyboard();
        // Characters typed while the box was not focused are not meant for it.
        if (focus_ == Focused && before == NotFocused) emptyCharacterQueue();
    }
    IScreenKeyboard* keyboard = manager().keyboard();
    // Only the box that opened the keyboard takes its finished text.
    if (keyboard && ownsKeyboard_ && keyboard->finished()) text_ = keyboard->text();
    applyTypedCharacter();
}

void Sub_TextBox::takeKeyboard() {
    IScreenKeyboard* keyboard = manager().keyboard();
    // Opening it again while it is open for this box would throw away what was typed on it.
    if (!keyboard || (ownsKeyboard_ && !keyboard->isClosed())) return;
    // Saved so that Enter can give the keyboard back its previous limit.
    savedKeyboardLimit_ = keyboard->limit();
    ownsKeyboard_ = true;
    if (maxLength_ != 0) keyboard->setLimit(maxLength_);
    keyboard->setText(text_);
    keyboard->open(0);
}

void Sub_TextBox::applyTypedCharacter() {
    if (focus_ == NotFocused) return;
    // At most one character is taken per update.
    const uint32_t c = Kest3::PopChar();
    if (c == 0) return;
    if (c == kEnter) {
        IScreenKeyboard* keyboard = manager().keyboard();
        if (keyboard && ownsKeyboard_) {
            keyboard->close();
            keyboard->setLimit(savedKeyboardLimit_);
            ownsKeyboard_ = false;
        }
        return;
    }
    if (c == kBackspace) {
        if (!text_.empty()) text_.pop_back();
        return;
    }
    // Example: max 5 with 5 characters already typed leaves no room.
    const bool roomLeft = maxLength_ < 0 || text_.size() < std::size_t(maxLength_);
    // Only codes 32 to 255 are kept. Other codes, including other control characters, are dropped.
    if (c >= 32 && c <= 255 && roomLeft) text_.push_back(char16_t(c));
}

void Sub_TextBox::acquire() {
    normal_.acquire();
    area_.acquire();
}

void Sub_TextBox::release() {
    normal_.release();
    area_.release();
}

void Sub_TextBox::setPressed(bool focused) {
    // A Forced box ignores this and stays focused.
    if (focus_ != Forced) focus_ = focused ? Focused : NotFocused;
}

// Replaces only text_. An open keyboard keeps its own text until it finishes and is copied back.
void Sub_TextBox::setText(std::u16string_view text) { text_ = std::u16string(text); }

std::u16string Sub_TextBox::getText() { return text_; }
