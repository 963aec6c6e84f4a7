/*
 * Turns GUI calls into a list of draw entries and decides which button gets the click. Each call
 * copies the shared static colour, skin and matrix into an entry and hands it to the engine's
 * pass, which accepts calls only between Begin and End. Begin also settles the frame's press and
 * release points, which Button tests through the matrix in force at that moment. End publishes the
 * finished list for drawList.
 */
#include "platform/gui/gui.hpp"

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"

#include <stdexcept>

namespace engine {

const char* GuiDrawKindName(GuiDrawKind kind)
{
    switch (kind) {
    case GuiDrawKind::Box:
        return "box";
    case GuiDrawKind::Button:
        return "button";
    case GuiDrawKind::Label:
        return "label";
    case GuiDrawKind::Texture:
        return "texture";
    }
    return "?";
}

// Throws when there is no engine or no pass between Begin and End, so a stray call never adds an
// entry to a list.
static GuiPass& RunningPass()
{
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !engine->gui().running())
        throw std::logic_error("GUI functions can only be called from OnGUI");
    return engine->gui();
}

// Copies the static state by value, so a later change to the matrix or colour leaves entries
// already recorded as they were.
static GuiDraw Draw(GuiDrawKind kind, Rect position, std::string text, int fontSize)
{
    GuiDraw draw;
    draw.kind = kind;
    draw.rect = position;
    draw.matrix = GUI::matrix;
    draw.color = GUI::color;
    draw.text = std::move(text);
    draw.fontSize = fontSize;
    if (kind != GuiDrawKind::Texture)
        draw.font = GUI::skin.font;
    return draw;
}

bool GUI::Button(Rect position, const std::string& text)
{
    GuiPass& pass = RunningPass();
    // Recorded before the click test, so the button is in the draw list whether or not it was
    // clicked.
    pass.Record(Draw(GuiDrawKind::Button, position, text, skin.button.fontSize));
    return pass.TakeClick(position);
}

void GUI::Label(Rect position, const std::string& text)
{
    RunningPass().Record(Draw(GuiDrawKind::Label, position, text, skin.label.fontSize));
}

void GUI::Box(Rect position, const std::string& text)
{
    RunningPass().Record(Draw(GuiDrawKind::Box, position, text, skin.box.fontSize));
}

void GUI::DrawTexture(Rect position, const std::shared_ptr<Asset>& texture)
{
    GuiDraw draw = Draw(GuiDrawKind::Texture, position, "", 0);
    draw.texture = texture;
    RunningPass().Record(std::move(draw));
}

const std::vector<GuiDraw>& GUI::drawList() { return Engine::Current().gui().completed(); }

void GUI::ResetState()
{
    color = Color{};
    skin = GUISkin{};
    matrix = Mat4::Identity();
}

void GUIUtility::ScaleAroundPivot(Vec2 scale, Vec2 pivot)
{
    Vec3 at{pivot.x, pivot.y, 0};
    // Read right to left: the current matrix, pivot to origin, scale, pivot back. With scale 2
    // about (100, 50), the point (110, 50) becomes (10, 0), then (20, 0), then (120, 50).
    GUI::matrix = Mat4::TRS(at, Quat::Identity(), {scale.x, scale.y, 1}) * Mat4::Translate(-at) * GUI::matrix;
}

void GUIUtility::RotateAroundPivot(float angle, Vec2 pivot)
{
    Vec3 at{pivot.x, pivot.y, 0};
    GUI::matrix = Mat4::TRS(at, Quat::Euler({0, 0, angle}), Vec3::One()) * Mat4::Translate(-at) * GUI::matrix;
}

Vec2 GUIUtility::ScreenToGUIPoint(Vec2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

// ---- The pass ----------------------------------------------------------------------------------

GuiPass::GuiPass() { GUI::ResetState(); }

void GuiPass::Begin(const Input& input, int screenHeight)
{
    GUI::ResetState();
    current_.clear();
    clickTaken_ = false;
    releasedAt_.reset();

    // The mouse and finger 0 are one pointer; either may report the press and the release.
    bool pressed = input.mouseDown[0];
    bool released = input.mouseUp[0];
    bool canceled = false;
    Vec2 at = input.mouse;
    for (const Touch& touch : input.touches) {
        if (touch.fingerId != 0)
            continue;
        // Finger 0's position overrides the mouse's.
        at = touch.position;
        pressed = pressed || touch.phase == TouchPhase::Began;
        released = released || touch.phase == TouchPhase::Ended;
        canceled = touch.phase == TouchPhase::Canceled;
    }
    Vec2 gui{at.x, static_cast<float>(screenHeight) - at.y};
    if (pressed)
        pressedAt_ = gui;
    // Cancel is tested first because Input also raises mouseUp[0] for a cancelled finger; taken as
    // a release, that would click.
    if (canceled)
        pressedAt_.reset();
    else if (released && pressedAt_)
        releasedAt_ = gui;
    running_ = true;
}

void GuiPass::End()
{
    running_ = false;
    completed_ = std::move(current_);
    current_.clear();
    // The press survives frames without a release, which lets a button match it later; once
    // released, it cannot serve a second click.
    if (releasedAt_)
        pressedAt_.reset();
    releasedAt_.reset();
    GUI::ResetState();
}

void GuiPass::Record(GuiDraw draw) { current_.push_back(std::move(draw)); }

static bool Inside(Rect r, Vec3 p)
{
    // Right and bottom edges are excluded, so two rectangles that share an edge never both contain
    // a point on it.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool GuiPass::TakeClick(Rect position)
{
    if (clickTaken_ || !releasedAt_ || !pressedAt_)
        return false;
    // The pointer is in GUI pixels; the rectangle is in the matrix's space.
    auto inverse = GUI::matrix.Inverse();
    // A matrix without an inverse, such as a scale of 0, makes the button unclickable.
    if (!inverse)
        return false;
    Vec3 press = inverse->MultiplyPoint({pressedAt_->x, pressedAt_->y, 0});
    Vec3 release = inverse->MultiplyPoint({releasedAt_->x, releasedAt_->y, 0});
    if (!Inside(position, press) || !Inside(position, release))
        return false;
    clickTaken_ = true;
    return true;
}

} // namespace engine
