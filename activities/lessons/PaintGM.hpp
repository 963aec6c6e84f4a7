// Connect-the-dots painting inside marker content. Every release of the pointer in painting mode
// casts a ray from the scene's main camera through the pointer; the object it hits first (a dot
// with a collider) gets a brush mark at its origin, and the marks are joined in tap order by lines
// of `MaxConnect` points. A clear removes every mark and line; the AR screen's close raises the
// reset request, which returns to painting mode and clears the page.
//
// NOTE: the ray is the main camera's (the AR camera) whatever camera draws the content: locked
// content, drawn by the lock camera, is painted only where the main camera's ray reaches its dots.
// The ray also takes no notice of the screen's buttons, so a release on a button with a dot behind
// it paints that dot.
#pragma once

#include "activities/lessons/PictureGallery.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/render/line_renderer.hpp"

#include <vector>

namespace vantrel {

class PaintGM : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PaintGM>& t);

    // Taps paint only while this is set (painting mode).
    inline static bool CheckPaint = false;
    VANTREL_RESET_REQUEST(PaintGM, CheckReset_2, 4);

    // The brush mark template; it carries `ScriptClearPage`.
    engine::Ref<engine::GameObject> Brush;
    float BrushSize = 0.1f;
    // The line template.
    engine::Ref<engine::LineRenderer> lr;
    engine::Ref<engine::Transform> ParentLine;
    int MaxConnect = 2;
    engine::Ref<Systembtn> btnback;
    // The marks of the page in tap order.
    std::vector<engine::Ref<engine::Transform>> point;
    // The line being built, and the index of its next point (0: the next point starts a new line).
    engine::Ref<engine::LineRenderer> lruse;
    int PL = 0;

    static constexpr const char* kLineName = "LineStartOnPint ";

    // Removes every mark (through `ScriptClearPage::CheckClear`) and every line; lowers the reset
    // request.
    void ClearPage();
    // Adds the last mark to the line being built, which never closes (`PL` grows without limit).
    void NewlineConnect();
    // The line step after each mark.
    void Newline();

    void Start() override;
    void Update() override;

private:
    void PaintUnderPointer();
    // The line step; `wrap` starts a new line at the next point once this one has `MaxConnect`.
    void AddPoint(bool wrap);
    // The last mark's world position, logged with the line's index.
    engine::Vec3 LastMarkPosition() const;
};
VANTREL_STATIC(PaintGM, CheckPaint)

// On every brush mark: destroys its mark when the page is cleared. Only the marks present when a
// clear is asked for go; a mark made later in the same frame stays. The request is lowered once
// the last of those marks is gone (at once when there was none).
class ScriptClearPage : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptClearPage>& t);

    inline static bool CheckClear = false;
    // The clears asked for so far, the marks alive now, and the marks present at the last clear
    // that are not gone yet: the bookkeeping behind lowering `CheckClear` when the last goes.
    inline static int clearsAsked = 0;
    inline static int marksAlive = 0;
    inline static int marksToClear = 0;

    // Asks every mark present now to go.
    static void RequestClear();
    // Destroys this mark.
    void ClearPage();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The clears asked for before this mark was made: a later clear is one this mark was present at.
    int madeAfterClears_ = 0;
    bool counted_ = false;
    bool going_ = false;
};
VANTREL_STATIC(ScriptClearPage, CheckClear)
VANTREL_STATIC(ScriptClearPage, clearsAsked)
VANTREL_STATIC(ScriptClearPage, marksAlive)
VANTREL_STATIC(ScriptClearPage, marksToClear)

// A small behaviour of the painting content: while its trigger volume touches a collider tagged
// "s1" it moves to the scene object "s1", and while it touches one tagged "s2", to "s2" (both
// tests each time, "s2" last).
class DrawLineScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DrawLineScript>& t);

    inline static engine::Ref<engine::GameObject> s1;
    inline static engine::Ref<engine::GameObject> s2;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
};
VANTREL_STATIC(DrawLineScript, s1)
VANTREL_STATIC(DrawLineScript, s2)

// Keeps the line renderer of its own object; nothing else.
class Line : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Line>& t);

    engine::Ref<engine::LineRenderer> lr;

    void Awake() override;
};

} // namespace vantrel
