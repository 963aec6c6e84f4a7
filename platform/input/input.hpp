// Keys, the pointer and touches for the current frame. The runner and tests inject input; it becomes
// visible at the start of the next frame ("went down in this frame" holds for exactly that frame).
//
// The mouse is the one pointer that the pointer events read. Finger 0 of the touches drives it, as
// on a phone: its first frame presses mouse button 0 at its position, its moves move the mouse, and
// its end (or its disappearance from the touches) releases the button. Injected mouse events act
// the same way; in a frame with both, finger 0 has the last word.
#pragma once

#include "platform/core/math.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Key names as the runner writes them: "A".."Z", "0".."9", "Escape", "Return", "Space", ...
using KeyName = std::string;
std::optional<KeyName> NormalizeKeyName(std::string_view name);

class Input {
public:
    // This frame's state (static facades for app code).
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool GetMouseButtonDown(int button);
    // Whether any key or any mouse button went down in this frame (finger 0's first frame presses
    // mouse button 0, so a touch that begins counts too).
    static bool anyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);

    // Injection for the next frame.
    void QueueKeyDown(const KeyName& key);
    void QueueKeyUp(const KeyName& key);
    void QueueMouse(int button, bool down, Vec2 position);
    void QueueMouseMove(Vec2 position);
    void QueueTouches(std::vector<Touch> touches);
    // Adds one touch to the next frame's list, so that raw touches compose a frame finger by finger.
    void QueueTouch(Touch touch);

    // Phase 1 of a frame.
    void BeginFrame();

    std::set<KeyName> down, held, up;
    bool mouseDown[3] = {}, mouseHeld[3] = {}, mouseUp[3] = {};
    Vec2 mouse;
    // Whether the pointer has been anywhere yet (a mouse event, a move or finger 0).
    bool pointerPresent = false;
    std::vector<Touch> touches;

private:
    std::set<KeyName> queuedDown_, queuedUp_;
    struct MouseEvent {
        int button;
        bool down;
        Vec2 position;
    };
    std::vector<MouseEvent> queuedMouse_;
    std::optional<Vec2> queuedMove_;
    std::optional<std::vector<Touch>> queuedTouches_;
    bool fingerHoldsMouse_ = false;

    void FollowFingerZero();
};

} // namespace engine
