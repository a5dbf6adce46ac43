#pragma once
#include <vector>

#include "gui/Super_Control.h"

// A drag-and-drop board: `object` pictures the player drags and that snap onto `inventory` slot
// pictures when dropped near one. Where the pictures lie is the board's own business.
class Sub_Inventory : public Super_Control::Sub_Controll {
public:
    std::unique_ptr<Sub_Controll> newInstance() const override;
    void load(const ControlLayers& layers, const ParamList& params) override;
    void draw() override;
    void update() override;
    void acquire() override;
    void release() override;

private:
    struct Placed {
        ControlPicture picture;
        float x = 0, y = 0;  // current position
    };
    bool contains(const Placed& placed, float px, float py) const;
    void pickUp(float px, float py);
    void drag(float px, float py);

    std::vector<Placed> pictures_;
    std::vector<int> objects_;  // indices into pictures_, drawing order (last on top)
    std::vector<int> slots_;
    int selected_ = -1;         // position in objects_ of the dragged picture
    float grabX_ = 0, grabY_ = 0;
    float snapOffsetX_ = 0, snapOffsetY_ = 0;
    float snapDistance_ = 10;
};
