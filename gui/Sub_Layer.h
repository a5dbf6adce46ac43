#pragma once
#include <vector>

#include "gui/Super_Control.h"

// The default kind: every layer of the group (hidden ones included) drawn in list order.
class Sub_Layer : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void acquire() override;
    void release() override;

    const std::vector<ControlPicture>& pictures() const { return pictures_; }

private:
    std::vector<ControlPicture> pictures_;
};
