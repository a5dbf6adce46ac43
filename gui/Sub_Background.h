#pragma once
#include "gui/Super_Control.h"

// One picture chosen by the screen size: the layer whose `res` is "<width>x<height>", else `res=other`.
class Sub_Background : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void acquire() override;
    void release() override;

    const ControlPicture& picture() const { return picture_; }

private:
    ControlPicture picture_;
};
