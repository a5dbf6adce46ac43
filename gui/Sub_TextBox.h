#pragma once
#include <string>

#include "gui/Super_Control.h"
#include "text/TextBlock.h"

// A one-line text entry: typed characters from the engine's queue (or the on-screen keyboard) go in
// while it has the focus, up to `max` characters; a blinking "|" shows where.
class Sub_TextBox : public Super_Control::Sub_Controll {
public:
    enum Focus : int { NotFocused = 0, Focused = 1, Forced = 2 };

    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void update() override;
    void acquire() override;
    void release() override;
    // Sets the focus mode (true: focused).
    void setPressed(bool focused) override;
    void setText(std::u16string_view text) override;
    std::u16string getText() override;

    int focus() const { return focus_; }
    int maxLength() const { return maxLength_; }

private:
    void takeKeyboard();
    void applyTypedCharacter();

    std::u16string text_;
    TextBlock block_;
    int maxLength_ = -1;
    int focus_ = NotFocused;
    bool cursor_ = true;
    ControlPicture normal_;
    ControlPicture area_;
    int savedKeyboardLimit_ = -100;
    bool ownsKeyboard_ = false;
    int updates_ = 0;
};
