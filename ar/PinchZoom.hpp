// Two-finger pinch scaling of a content. While two fingers touch, the pinch marks itself: on a model
// it sets the drag component's `isZoom`, beside a scroll view it pauses the scroll view. The two
// registered forms differ only in which drag component they mark.
#pragma once

#include "ar/RotateWithDrag.hpp"

namespace vantrel {

class PinchGesture : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    float zoomSpeed = 0.01f;
    float scaleMin = 1;
    float scaleMax = 2;
    bool isModel = false;

    void Update() override;

protected:
    template <typename T>
    static void DescribeCommon(engine::TypeBuilder<T>& t);
    // The drag component on this object that the pinch marks; none when it is missing.
    virtual DragGesture* Drag() const = 0;

private:
    void Mark(bool pinching);
};

class PinchZoom : public PinchGesture {
public:
    static void Describe(engine::TypeBuilder<PinchZoom>& t) { DescribeCommon(t); }

protected:
    DragGesture* Drag() const override { return GetComponent<RotateWithDrag>(); }
};

class PinchZoom1 : public PinchGesture {
public:
    static void Describe(engine::TypeBuilder<PinchZoom1>& t) { DescribeCommon(t); }

protected:
    DragGesture* Drag() const override { return GetComponent<RotateWithDrag1>(); }
};

template <typename T>
void PinchGesture::DescribeCommon(engine::TypeBuilder<T>& t)
{
    t.Field(VANTREL_MEMBER(PinchGesture, content))
        .Field(VANTREL_MEMBER(PinchGesture, zoomSpeed))
        .Field(VANTREL_MEMBER(PinchGesture, scaleMin))
        .Field(VANTREL_MEMBER(PinchGesture, scaleMax))
        .Field(VANTREL_MEMBER(PinchGesture, isModel));
}

} // namespace vantrel
