#pragma once
#include "gui/Super_Control.h"

// The mouse pointer drawn by the screen: `normal`, `clicked` while a button is held, and the hot spot
// from the layer with key `center`.
class Sub_Cursor : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void acquire() override;
    void release() override;

private:
    ControlPicture normal_;
    ControlPicture clicked_;
    // Loaded with the others; no drawing rule picks it, it is there for content that names it.
    ControlPicture text_;
    int hotX_ = 0, hotY_ = 0;
};
