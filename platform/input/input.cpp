/*
 * Collects queued key, mouse and touch events and turns them into the state that one frame sees.
 * The Queue methods only store; BeginFrame applies what they stored, and the static queries read
 * the result from the current engine's Input. Down and up flags last one frame, while held state
 * carries over until a release. As its last step BeginFrame lets finger 0 drive the mouse position
 * and button 0.
 */
#include "platform/input/input.hpp"

#include "platform/engine/engine.hpp"

#include <cctype>

namespace engine {

// Letters are upper-cased, digits kept, and longer names must match the table exactly, case
// included: "a" gives "A", but "space" gives none.
std::optional<KeyName> NormalizeKeyName(std::string_view name)
{
    if (name.size() == 1) {
        char c = name[0];
        if (std::isalpha(static_cast<unsigned char>(c)))
            return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (std::isdigit(static_cast<unsigned char>(c)))
            return std::string(1, c);
    }
    static const char* named[] = {"Escape", "Return", "Space", "Backspace", "Tab", "LeftArrow", "RightArrow",
                                  "UpArrow", "DownArrow", "Delete"};
    for (const char* n : named)
        if (name == n)
            return std::string(n);
    return std::nullopt;
}

static Input& Current() { return Engine::Current().input(); }

bool Input::GetKeyDown(std::string_view key) { return Current().down.count(std::string(key)) > 0; }
bool Input::GetKey(std::string_view key) { return Current().held.count(std::string(key)) > 0; }
bool Input::GetKeyUp(std::string_view key) { return Current().up.count(std::string(key)) > 0; }
// The range test comes first, so a bad button number reads as not pressed and never indexes the
// array.
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && Current().mouseDown[b]; }
bool Input::anyKeyDown()
{
    const Input& input = Current();
    return !input.down.empty() || input.mouseDown[0] || input.mouseDown[1] || input.mouseDown[2];
}
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && Current().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && Current().mouseUp[b]; }
Vec3 Input::mousePosition() { return {Current().mouse.x, Current().mouse.y, 0}; }
int Input::touchCount() { return static_cast<int>(Current().touches.size()); }

Touch Input::GetTouch(int index)
{
    auto& t = Current().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Index out of bounds.");
    return t[index];
}

void Input::QueueKeyDown(const KeyName& key) { queuedDown_.insert(key); }
void Input::QueueKeyUp(const KeyName& key) { queuedUp_.insert(key); }
void Input::QueueMouse(int button, bool isDown, Vec2 position) { queuedMouse_.push_back({button, isDown, position}); }
void Input::QueueMouseMove(Vec2 position) { queuedMove_ = position; }
void Input::QueueTouches(std::vector<Touch> t) { queuedTouches_ = std::move(t); }

// Appends to the pending list, whereas QueueTouches replaces it. A queued empty list differs from
// none: it removes every touch, while none carries the current ones over.
void Input::QueueTouch(Touch touch)
{
    if (!queuedTouches_)
        queuedTouches_.emplace();
    queuedTouches_->push_back(touch);
}

void Input::BeginFrame()
{
    down = queuedDown_;
    up = queuedUp_;
    // Presses go in before releases come out, so a key queued both ways in one frame shows in down
    // and up but is not held afterwards.
    for (const auto& k : down)
        held.insert(k);
    for (const auto& k : up)
        held.erase(k);
    queuedDown_.clear();
    queuedUp_.clear();
    for (int b = 0; b < 3; ++b)
        mouseDown[b] = mouseUp[b] = false;
    // Applied in queue order: a press and release of one button in the same frame set both flags
    // and leave it not held.
    for (const auto& e : queuedMouse_) {
        if (e.button < 0 || e.button >= 3)
            continue;
        mouse = e.position;
        if (e.down) {
            mouseDown[e.button] = true;
            mouseHeld[e.button] = true;
        } else {
            mouseUp[e.button] = true;
            mouseHeld[e.button] = false;
        }
    }
    if (!queuedMouse_.empty())
        pointerPresent = true;
    queuedMouse_.clear();
    // Applied after the button events, so a queued move decides the mouse position over theirs.
    if (queuedMove_) {
        mouse = *queuedMove_;
        pointerPresent = true;
        queuedMove_.reset();
    }
    if (queuedTouches_) {
        touches = std::move(*queuedTouches_);
        queuedTouches_.reset();
    } else {
        // Touches that ended are gone in the next frame; the others are stationary.
        std::vector<Touch> still;
        for (auto t : touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
                t.phase = TouchPhase::Stationary;
                t.deltaPosition = {0, 0};
                still.push_back(t);
            }
        touches = std::move(still);
    }
    // Must come after the flags are cleared and the touches updated, since it reads this frame's
    // touches and adds to those flags.
    FollowFingerZero();
}

// Remembers in fingerHoldsMouse_ whether the finger pressed button 0, so the press is raised once:
// Began sets down and held, Stationary changes neither, Ended sets up.
void Input::FollowFingerZero()
{
    const Touch* finger = nullptr;
    for (const auto& t : touches)
        if (t.fingerId == 0)
            finger = &t;
    if (!finger) {
        // The finger vanished without an Ended touch, so the button is released here. Without the
        // test, a button held by a real mouse would be let go whenever no finger is present.
        if (fingerHoldsMouse_) {
            mouseUp[0] = true;
            mouseHeld[0] = false;
            fingerHoldsMouse_ = false;
        }
        return;
    }
    mouse = finger->position;
    pointerPresent = true;
    bool ends = finger->phase == TouchPhase::Ended || finger->phase == TouchPhase::Canceled;
    if (ends) {
        // A finger first seen as it ends never pressed the button, so it raises no release.
        if (fingerHoldsMouse_) {
            mouseUp[0] = true;
            mouseHeld[0] = false;
        }
        fingerHoldsMouse_ = false;
    } else if (!fingerHoldsMouse_) {
        // A finger first seen moving (its first frame was never injected) presses all the same.
        mouseDown[0] = true;
        mouseHeld[0] = true;
        fingerHoldsMouse_ = true;
    }
}

} // namespace engine
