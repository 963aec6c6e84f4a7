/*
 * Lets the pupil draw lines by releasing the pointer over colliders: each release leaves a mark,
 * and AddPoint carries the current line to it. PaintGM keeps the marks in point and the number of
 * points in the current line in PL, where 0 means that the next point opens a new line. Clearing
 * splits the work: PaintGM destroys the lines, while the marks see ScriptClearPage's shared
 * request in Update, destroy themselves and count down to its end in OnDestroy. Two small
 * components follow, one that snaps an object to a place and one that holds a line renderer.
 */
#include "activities/lessons/PaintGM.hpp"

#include "activities/ActivityBase.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

#include <string>

namespace vantrel {

using namespace engine;

namespace {

std::string PositionText(Vec3 p)
{
    return "(" + FormatFixed(p.x, 1) + ", " + FormatFixed(p.y, 1) + ", " + FormatFixed(p.z, 1) + ")";
}

} // namespace

// ---- The painting ------------------------------------------------------------------------------

void PaintGM::Start()
{
    CheckPaint = true;
    activity::DropResetRequest(CheckReset_2);
    point.clear();
    PL = 0;
    // The template's own line renderer: the content may name any component of the template's object.
    if (LineRenderer* line = lr.Get())
        lr = line->gameObject().GetComponent<LineRenderer>();
}

void PaintGM::Update()
{
    // Painting comes before the reset poll, so a mark made in the same frame is already in point
    // when the page is cleared.
    if (CheckPaint && Input::GetMouseButtonUp(0))
        PaintUnderPointer();
    activity::PollResetRequest(CheckReset_2, [this] {
        btnback->BackPaint();
        ClearPage();
    });
}

void PaintGM::PaintUnderPointer()
{
    Camera* camera = Camera::main();
    if (!camera)
        return;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    // Every layer, triggers included: the dots are whatever colliders the content gives.
    std::optional<RaycastHit> hit = Physics::Raycast(ray, Physics::Infinity, ~0, QueryTriggerInteraction::Collide);
    if (!hit)
        return;
    // The mark takes the position of the object hit, not the spot where the ray struck, so
    // releases anywhere on a dot land on the same place.
    const Vec3 at = hit->transform().position();
    GameObject* mark = Engine::Current().Instantiate(*Brush, &transform());
    mark->transform().SetPosition(at);
    mark->transform().SetRotation(Quat{});
    mark->transform().SetLocalScale({BrushSize, BrushSize, BrushSize});
    point.emplace_back(&mark->transform());
    Newline();
}

Vec3 PaintGM::LastMarkPosition() const
{
    // Newline is also published as an operation and can run with no marks; its point then gets the
    // default position.
    if (point.empty())
        return {};
    return point.back()->position();
}

void PaintGM::Newline() { AddPoint(true); }

// Joins a full line to the next. With MaxConnect 2, marks A and B fill a line and PL returns to 0;
// this call opens a line at B with PL 1, and mark C completes it as B to C.
void PaintGM::NewlineConnect()
{
    if (point.empty())
        return;
    AddPoint(false);
}

void PaintGM::AddPoint(bool wrap)
{
    Debug::Log(std::to_string(PL));
    if (PL == 0) {
        GameObject* made = Engine::Current().Instantiate(lr->gameObject());
        made->name = kLineName + std::to_string(point.size());
        lruse = made->GetComponent<LineRenderer>();
        // A single position drops any points the copy brought along from the template.
        lruse->SetPositionCount(1);
        made->transform().SetParent(ParentLine.Get(), true);
        Debug::Log("new");
    } else {
        lruse->SetPositionCount(lruse->positionCount() + 1);
    }
    const Vec3 at = LastMarkPosition();
    // PL is the index of the new point, and both branches have just made the position count one
    // more than it.
    lruse->SetPosition(PL, at);
    Debug::Log(PositionText(at));
    ++PL;
    // With MaxConnect 3, PL goes 1, 2, 3 and back to 0, so the fourth mark opens a new line.
    if (wrap && PL == MaxConnect)
        PL = 0;
}

void PaintGM::ClearPage()
{
    ScriptClearPage::RequestClear();
    if (Transform* lines = ParentLine.Get())
        for (int i = 0; i < lines->childCount(); ++i)
            Engine::Current().Destroy(&lines->GetChild(i)->gameObject());
    point.clear();
    PL = 0;
    activity::DropResetRequest(CheckReset_2);
}

void PaintGM::Describe(TypeBuilder<PaintGM>& t)
{
    t.Field(VANTREL_MEMBER(PaintGM, Brush))
        .Field(VANTREL_MEMBER(PaintGM, BrushSize))
        .Field(VANTREL_MEMBER(PaintGM, lr))
        .Field(VANTREL_MEMBER(PaintGM, ParentLine))
        .Field(VANTREL_MEMBER(PaintGM, MaxConnect))
        .Field(VANTREL_MEMBER(PaintGM, btnback))
        .Field(VANTREL_MEMBER(PaintGM, point))
        .Field(VANTREL_MEMBER(PaintGM, lruse))
        .Field(VANTREL_MEMBER(PaintGM, PL))
        .Op(VANTREL_MEMBER(PaintGM, ClearPage))
        .Op(VANTREL_MEMBER(PaintGM, NewlineConnect))
        .Op(VANTREL_MEMBER(PaintGM, Newline));
}

VANTREL_CONTENT_COMPONENT(PaintGM)

// ---- The marks ---------------------------------------------------------------------------------

void ScriptClearPage::RequestClear()
{
    // Raising the count marks everything alive now as due to go, while marks made later store the
    // new count and stay. With no marks alive the flag stays false, since no OnDestroy would come
    // to lower it.
    ++clearsAsked;
    marksToClear = marksAlive;
    CheckClear = marksToClear > 0;
}

void ScriptClearPage::Awake()
{
    // A mark made after two clears stores 2; the third clear makes the count 3, and 2 < 3 takes
    // the mark away.
    madeAfterClears_ = clearsAsked;
    counted_ = true;
    ++marksAlive;
}

void ScriptClearPage::Update()
{
    // going_ keeps a mark from asking for its removal again in later frames while the first call
    // is pending.
    if (CheckClear && madeAfterClears_ < clearsAsked && !going_) {
        going_ = true;
        Invoke("ClearPage", 0);
    }
}

void ScriptClearPage::ClearPage() { Engine::Current().Destroy(&gameObject()); }

void ScriptClearPage::OnDestroy()
{
    // Only a mark that Awake counted may lower marksAlive, and only once, or the next clear would
    // wait for the wrong number.
    if (!counted_)
        return;
    counted_ = false;
    --marksAlive;
    // A mark present at the last clear: the request ends with the last of them, however it went.
    if (CheckClear && madeAfterClears_ < clearsAsked && --marksToClear <= 0) {
        marksToClear = 0;
        CheckClear = false;
    }
}

void ScriptClearPage::Describe(TypeBuilder<ScriptClearPage>& t) { t.Op(VANTREL_MEMBER(ScriptClearPage, ClearPage)); }

VANTREL_CONTENT_COMPONENT(ScriptClearPage)

// ---- Small behaviours of the painting content ----------------------------------------------------

void DrawLineScript::Start()
{
    s1 = GameObject::Find("s1");
    s2 = GameObject::Find("s2");
}

// The tag of the touched collider picks the target, but the place comes from the object found by
// name in Start, so both the names and the tags must be set in the content.
void DrawLineScript::OnTriggerStay(Collider& other)
{
    if (other.gameObject().CompareTag("s1"))
        transform().SetPosition(s1->transform().position());
    if (other.gameObject().CompareTag("s2"))
        transform().SetPosition(s2->transform().position());
}

void DrawLineScript::Describe(TypeBuilder<DrawLineScript>&) {}

VANTREL_CONTENT_COMPONENT(DrawLineScript)

void Line::Awake() { lr = GetComponent<LineRenderer>(); }

void Line::Describe(TypeBuilder<Line>& t) { t.Field(VANTREL_MEMBER(Line, lr)); }

VANTREL_CONTENT_COMPONENT(Line)

} // namespace vantrel
