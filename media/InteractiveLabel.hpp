// A callout label on a part of a marker content's model: a button with a caption, pushed away from
// the screen centre beside the part and joined to it by a leader line. The label is drawn in the
// immediate-mode GUI pass through the AR screen hub's current camera, font and font size; with
// `showLabelWhenYouSeeObject` set, a ray cast once a frame hides it while something else covers
// the part. A click on it invokes `_event`, which the content binds.
#pragma once

#include "platform/core/event.hpp"
#include "platform/core/registry.hpp"

#include <string>

namespace vantrel {

class InteractiveLabel : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InteractiveLabel>& t);

    std::string text;
    engine::Vec2 label_size{100, 30};
    float extend_x = 0;
    float extend_y = 0;
    float factorScale_x = 0.5f;
    float factorScale_y = 0.5f;
    // NOTE: red is 255, not 1: the colour is unclamped, so the line is drawn with that value.
    engine::Color lineColor{255, 0, 0, 0.5f};
    float lineWidth = 1;
    float space_start_Line = 10;
    float space_end_Line = 20;
    bool showLabelWhenYouSeeObject = false;
    engine::Event _event;

    void Update() override;
    void OnGUI() override;

    engine::Vec2 position() const { return pos_; }
    engine::Rect labelRect() const { return rect_; }
    int directionX() const { return direction_x_; }
    int directionY() const { return direction_y_; }
    bool shown() const { return isShow_; }

private:
    // The part's screen point of the last placement (origin bottom-left).
    engine::Vec2 pos_;
    // The label of the last placement, in GUI pixels (origin top-left).
    engine::Rect rect_;
    int direction_x_ = 1;
    int direction_y_ = 1;
    bool isShow_ = true;
};

} // namespace vantrel
