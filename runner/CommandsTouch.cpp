// Touch and pointer: gestures of one or two fingers in screen pixels (origin bottom-left), each
// running the frames it needs, a raw touch for composing any other gesture, and the GUI's draw list.
//
// A gesture's fingers go down together in one frame (Began), move in each of the next FRAMES frames
// (Moved, with the movement since the previous frame; Stationary for a finger that did not move)
// and lift together in the frame after (Ended). The mouse follows finger 0.
#include "runner/Commands.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace vantrel::runner {

using namespace engine;

namespace {

// Two fingers of a two-finger drag are this far apart, side by side about the dragged point.
constexpr float kTwoFingerSpacing = 100;

// The command table has checked that coordinates are finite and in the range of a float.
float Coordinate(const Arguments& args, size_t index) { return static_cast<float>(args.Number(index)); }

// Where finger `finger` is at `t`, from 0 (the gesture's start) to 1 (its end).
using FingerPath = std::function<Vec2(int finger, double t)>;

// The fingers rest `hold` frames at the end before they lift.
void Stroke(Session& session, int fingers, int frames, const FingerPath& at, int hold = 0)
{
    auto queue = [&](TouchPhase phase, double t, double previous) {
        std::vector<Touch> touches;
        for (int f = 0; f < fingers; ++f) {
            Touch touch{.fingerId = f, .position = at(f, t), .deltaPosition = {}, .phase = phase};
            if (phase == TouchPhase::Moved) {
                touch.deltaPosition = touch.position - at(f, previous);
                if (touch.deltaPosition.x == 0 && touch.deltaPosition.y == 0)
                    touch.phase = TouchPhase::Stationary;
            }
            touches.push_back(touch);
        }
        session.engine.input().QueueTouches(std::move(touches));
        session.Frames(1);
    };
    queue(TouchPhase::Began, 0, 0);
    for (int i = 1; i <= frames; ++i)
        queue(TouchPhase::Moved, static_cast<double>(i) / frames, static_cast<double>(i - 1) / frames);
    for (int i = 0; i < hold; ++i)
        queue(TouchPhase::Moved, 1, 1);
    queue(TouchPhase::Ended, 1, 1);
}

// In double, so that the points of an even stroke land on whole pixels where they can.
Vec2 Lerp(Vec2 a, Vec2 b, double t)
{
    return {static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * t),
            static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * t)};
}

void Tap(Session& session, Vec2 point)
{
    Stroke(session, 1, 0, [point](int, double) { return point; });
}

Camera* CameraOn(GameObject* object) { return object ? object->GetComponent<Camera>() : nullptr; }

// The hub's current camera: the static that names it, or else the hub's own `mainCam` field.
Camera* HubCamera(Session& session)
{
    if (auto path = ReadStatic("SystemLock.mainCam"); path && *path != "none")
        if (Camera* camera = CameraOn(session.FindPath(*path)))
            return camera;
    auto hubPath = ReadStatic("SystemLock.systemLock");
    const TypeInfo* hubType = Registry::Instance().Find("SystemLock");
    if (!hubPath || *hubPath == "none" || !hubType)
        return nullptr;
    GameObject* hub = session.FindPath(*hubPath);
    Component* component = hub ? hub->GetComponent(*hubType) : nullptr;
    const FieldInfo* field = hubType->FindField("mainCam");
    if (!component || !field)
        return nullptr;
    WriteContext written;
    field->write(static_cast<const Object*>(component), written);
    return written.refs.empty() ? nullptr : FindOn<Camera>(written.refs[0]);
}

TouchPhase PhaseNamed(const std::string& name)
{
    static const std::pair<const char*, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},   {"moved", TouchPhase::Moved},       {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},   {"canceled", TouchPhase::Canceled},
    };
    for (const auto& [text, phase] : phases)
        if (name == text)
            return phase;
    Usage("touch: expected began, moved, stationary, ended or canceled, got '" + name + "'");
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

bool IsIdentity(const Mat4& m)
{
    Mat4 identity;
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != identity.m[i])
            return false;
    return true;
}

std::string GuiLine(const GuiDraw& draw)
{
    std::string line = std::string("gui ") + GuiDrawKindName(draw.kind) + " rect=(" + FloatText(draw.rect.x) + ", " +
                       FloatText(draw.rect.y) + ", " + FloatText(draw.rect.width) + ", " +
                       FloatText(draw.rect.height) + ") color=(" + FloatText(draw.color.r) + ", " +
                       FloatText(draw.color.g) + ", " + FloatText(draw.color.b) + ", " + FloatText(draw.color.a) + ")";
    if (draw.kind != GuiDrawKind::Texture)
        line += " size=" + std::to_string(draw.fontSize) + " text=" + Quoted(draw.text);
    if (draw.font)
        line += " font=" + draw.font->path;
    if (draw.kind == GuiDrawKind::Texture)
        line += " texture=" + (draw.texture ? draw.texture->path : std::string("none"));
    if (!IsIdentity(draw.matrix)) {
        line += " matrix=(";
        for (int i = 0; i < 16; ++i)
            line += (i == 0 ? "" : i % 4 == 0 ? "; " : " ") + FloatText(draw.matrix.m[i]);
        line += ")";
    }
    return line;
}

// Where a finger touches the object at `path`: a UI object's centre on its screen-space canvas,
// else its position through `camera`, else the hub's current camera, else the main camera.
Vec2 SeenAt(Session& session, GameObject& object, const std::string& path, Camera* camera, const char* command)
{
    const std::string name = command;
    Vec3 point;
    if (auto rect = camera ? std::nullopt : UiScreenRect(object)) {
        point = {rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f, 1};
    } else {
        if (!camera)
            camera = HubCamera(session);
        if (!camera)
            camera = Camera::main();
        if (!camera)
            Fail(name + ": no camera to see '" + path + "' through (no hub camera, no main camera)");
        point = camera->WorldToScreenPoint(object.transform().position());
        if (point.z <= 0)
            Fail(name + ": '" + path + "' is behind the camera '" + camera->gameObject().Path() + "'");
    }
    // A NaN point (a camera that sees nothing) is off the screen too.
    if (!Screen::size().Contains(point.x, point.y))
        Fail(name + ": '" + path + "' is off the screen at (" + FloatText(point.x) + ", " + FloatText(point.y) + ")");
    return {point.x, point.y};
}

} // namespace

void RunTap(Session& session, const Arguments& args)
{
    Tap(session, {Coordinate(args, 0), Coordinate(args, 1)});
}

void RunTapObject(Session& session, const Arguments& args)
{
    GameObject* object = session.Resolve(args[0]);
    Camera* camera = nullptr;
    if (args.size() > 1) {
        camera = CameraOn(session.Resolve(args[1]));
        if (!camera)
            Fail("tap object: the object at '" + args[1] + "' has no camera");
    }
    Tap(session, SeenAt(session, *object, args[0], camera, "tap object"));
}

void RunDrag(Session& session, const Arguments& args)
{
    Vec2 from{Coordinate(args, 0), Coordinate(args, 1)};
    Vec2 to{Coordinate(args, 2), Coordinate(args, 3)};
    int hold = args.size() > 5 ? args.Int(5) : 0;
    Stroke(session, 1, args.Int(4), [=](int, double t) { return Lerp(from, to, t); }, hold);
}

// Both places are found before the finger goes down, as a pupil sees them before dragging.
void RunDragObject(Session& session, const Arguments& args)
{
    Vec2 from = SeenAt(session, *session.Resolve(args[0]), args[0], nullptr, "drag object");
    Vec2 to = SeenAt(session, *session.Resolve(args[1]), args[1], nullptr, "drag object");
    int hold = args.size() > 3 ? args.Int(3) : 0;
    Stroke(session, 1, args.Int(2), [=](int, double t) { return Lerp(from, to, t); }, hold);
}

// Each leg takes the same number of frames; t runs over the legs one after the other, so the
// finger reaches every point exactly at the end of its leg.
void RunDragThrough(Session& session, const Arguments& args)
{
    const int perLeg = args.Int(0);
    std::vector<Vec2> points;
    for (size_t i = 1; i + 1 < args.size(); i += 2)
        points.push_back({Coordinate(args, i), Coordinate(args, i + 1)});
    const int legs = static_cast<int>(points.size()) - 1;
    if (static_cast<long long>(perLeg) * legs > INT_MAX)
        Usage("drag through: " + std::to_string(legs) + " legs of " + args[0] + " frames are more frames than a run counts");
    Stroke(session, 1, perLeg * legs, [points, perLeg, legs](int, double t) {
        const double step = std::round(t * perLeg * legs);
        const int leg = std::min(legs - 1, static_cast<int>(step) / perLeg);
        return Lerp(points[leg], points[leg + 1], (step - static_cast<double>(leg) * perLeg) / perLeg);
    });
}

void RunDrag2(Session& session, const Arguments& args)
{
    Vec2 from{Coordinate(args, 0), Coordinate(args, 1)};
    Vec2 to{Coordinate(args, 2), Coordinate(args, 3)};
    Stroke(session, 2, args.Int(4), [=](int finger, double t) {
        Vec2 side{kTwoFingerSpacing / 2, 0};
        return Lerp(from, to, t) + (finger == 0 ? side * -1 : side);
    });
}

void RunPinch(Session& session, const Arguments& args)
{
    Vec2 centre{Coordinate(args, 0), Coordinate(args, 1)};
    float from = Coordinate(args, 2), to = Coordinate(args, 3);
    Stroke(session, 2, args.Int(4), [=](int finger, double t) {
        auto half = static_cast<float>((from + (static_cast<double>(to) - from) * t) / 2);
        return centre + Vec2{finger == 0 ? -half : half, 0};
    });
}

void RunTouch(Session& session, const Arguments& args)
{
    Touch touch;
    touch.fingerId = args.Int(0);
    touch.phase = PhaseNamed(args[1]);
    touch.position = {Coordinate(args, 2), Coordinate(args, 3)};
    if (args.size() == 6)
        touch.deltaPosition = {Coordinate(args, 4), Coordinate(args, 5)};
    session.engine.input().QueueTouch(touch);
}

void RunGui(Session& session, const Arguments&)
{
    const auto& list = GUI::drawList();
    if (list.empty())
        session.out << "gui: nothing drawn\n";
    for (const GuiDraw& draw : list)
        session.out << GuiLine(draw) << '\n';
}

} // namespace vantrel::runner
