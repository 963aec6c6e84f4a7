// The immediate-mode GUI: what components draw and press from their `OnGUI` hook.
//
// One pass runs per frame in the drawing phase. At its start the pass resets the GUI state (colour
// opaque white, the default skin, the identity matrix), empties its draw list and reads this
// frame's pointer (the mouse, and finger 0 of the touches, which the mouse follows); then the OnGUI
// hooks run in creation order, and each call records one entry in the draw list. When the pass ends
// its list becomes `GUI::drawList()`, which tests, the runner and the renderer read until the next
// pass has ended.
//
// GUI coordinates are pixels with the origin at the top-left corner of the screen and y downward.
// A rectangle is given in the space of `GUI::matrix`: the matrix maps it to GUI pixels, and the
// pointer is mapped back through its inverse before a button tests it.
//
// A button clicks in the pass whose frame releases the pointer, when the press (in the same or an
// earlier frame) and the release both fall inside its rectangle; the first button drawn that
// qualifies takes the click, so overlapping buttons never click together.
#pragma once

#include "platform/core/math.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Asset;
class Input;

struct GUIStyle {
    int fontSize = 0; // 0: the font's own size
};

struct GUISkin {
    std::shared_ptr<Asset> font; // none: the engine's default font
    GUIStyle box;
    GUIStyle button;
    GUIStyle label;
};

enum class GuiDrawKind { Box, Button, Label, Texture };

// One call of a pass, as the renderer will draw it.
struct GuiDraw {
    GuiDrawKind kind = GuiDrawKind::Label;
    Rect rect;   // in the space of `matrix`
    Mat4 matrix; // GUI::matrix at the call
    Color color; // GUI::color at the call, unclamped
    std::string text;
    int fontSize = 0;
    std::shared_ptr<Asset> font;
    std::shared_ptr<Asset> texture;
};

const char* GuiDrawKindName(GuiDrawKind kind);

// The static facade that app code calls during OnGUI. Calling a drawing operation outside the pass
// is an error (the handler stops, the frame goes on).
class GUI {
public:
    static inline Color color;
    static inline GUISkin skin;
    static inline Mat4 matrix;

    static bool Button(Rect position, const std::string& text);
    static void Label(Rect position, const std::string& text);
    static void Box(Rect position, const std::string& text);
    static void DrawTexture(Rect position, const std::shared_ptr<Asset>& texture);

    // The draw list of the last completed pass.
    static const std::vector<GuiDraw>& drawList();

    // The defaults every pass starts with.
    static void ResetState();
};

class GUIUtility {
public:
    // GUI::matrix becomes a scale about `pivot` (in GUI pixels) applied after the current matrix.
    static void ScaleAroundPivot(Vec2 scale, Vec2 pivot);
    // The same for a turn of `angle` degrees, clockwise on the screen as GUI y runs downward.
    static void RotateAroundPivot(float angle, Vec2 pivot);
    // A screen point (origin bottom-left) in GUI pixels (origin top-left).
    static Vec2 ScreenToGUIPoint(Vec2 screen);
};

// The pass itself; the engine owns one and runs it in the drawing phase.
class GuiPass {
public:
    GuiPass();

    void Begin(const Input& input, int screenHeight);
    void End();
    bool running() const { return running_; }

    void Record(GuiDraw draw);
    // Whether a button drawn now in `position` takes this frame's click.
    bool TakeClick(Rect position);

    const std::vector<GuiDraw>& completed() const { return completed_; }

private:
    std::vector<GuiDraw> current_;
    std::vector<GuiDraw> completed_;
    // In GUI pixels. A press is kept until its release (or cancel) ends it.
    std::optional<Vec2> pressedAt_;
    std::optional<Vec2> releasedAt_;
    bool clickTaken_ = false;
    bool running_ = false;
};

} // namespace engine
