#include "runner/Commands.hpp"

#include <array>

namespace vantrel::runner {

namespace {

// In the order the help lists them.
constexpr std::array kCommands{
    Command{"frames", "frames N", 1, "run N frames", RunFrames},
    Command{"seconds", "seconds S", 1, "run frames for S seconds", RunSeconds},
    Command{"press", "press PATH", 1,
            "tap the centre of the button at object path PATH (e.g. Canvas/Panel/Send)\n"
            "through the UI's hit test (fails when another widget covers it or the\n"
            "centre is off the screen); runs a frame",
            RunPress},
    Command{"type", "type PATH TEXT", 2, "type TEXT into the input field at PATH; runs a frame", RunType},
    Command{"toggle", "toggle PATH on|off", 2, "set the toggle at PATH; runs a frame", RunToggle},
    Command{"slide", "slide PATH VALUE", 2, "set the slider at PATH; runs a frame", RunSlide},
    Command{"choose", "choose PATH INDEX", 2, "choose entry INDEX of the drop-down at PATH; runs a frame", RunChoose},
    Command{"key", "key NAME", 1,
            "the key NAME (A..Z, 0..9, Escape, Return, Space, ...) goes down in the\n"
            "next frame; runs that frame",
            RunKey},
    Command{"call", "call PATH COMPONENT OPERATION [ARG]", 3, "run a public operation as a binding would", RunCall},
    Command{"marker", "marker PATH STATUS [INFO]", 2,
            "the tracker reports STATUS (no_pose, limited, detected, tracked or\n"
            "extended_tracked, in either case, or 0..4) with INFO (normal,\n"
            "unknown, initializing, excessive_motion, insufficient_features,\n"
            "relocalizing or a number; default normal) for the image target at\n"
            "PATH; runs a frame",
            RunMarker},
    Command{"marker found", "marker found PATH", 1, "the same as marker PATH tracked", RunMarkerFound},
    Command{"marker lost", "marker lost PATH", 1, "the same as marker PATH no_pose", RunMarkerLost},
    // Touches: screen pixels from the bottom-left corner. A gesture's fingers go down in one frame,
    // move in each of FRAMES frames and lift in the frame after. "tap object" precedes "tap", so that
    // a line naming the member is not read as coordinates.
    Command{"tap object", "tap object PATH [CAMERA]", 1,
            "tap where the object at PATH is seen: its position through the camera\n"
            "at CAMERA, else the hub's current camera, else the main camera; runs 2\n"
            "frames",
            RunTapObject},
    Command{"tap", "tap X Y", 2, "finger 0 goes down at (X, Y) in one frame and up in the next; runs 2 frames",
            RunTap},
    Command{"drag", "drag X1 Y1 X2 Y2 FRAMES", 5,
            "one finger down at (X1, Y1), moved evenly to (X2, Y2) over FRAMES\n"
            "frames, then lifted; runs FRAMES + 2 frames",
            RunDrag},
    Command{"drag2", "drag2 X1 Y1 X2 Y2 FRAMES", 5,
            "two fingers 100 pixels apart side by side, their midpoint dragged as\n"
            "drag does; runs FRAMES + 2 frames",
            RunDrag2},
    Command{"pinch", "pinch X Y D1 D2 FRAMES", 5,
            "two fingers side by side about (X, Y), their distance going evenly from\n"
            "D1 to D2 pixels over FRAMES frames; runs FRAMES + 2 frames",
            RunPinch},
    Command{"touch", "touch FINGER PHASE X Y [DX DY]", 4,
            "queue a raw touch (PHASE began, moved, stationary, ended or canceled;\n"
            "DX DY its movement) for the next frame; runs no frame: the touches\n"
            "queued since the last frame are that frame's touches, and a finger not\n"
            "queued is gone",
            RunTouch},
    Command{"gui", "gui", 0, "print the last frame's GUI draw list, one entry a line", RunGui},
    Command{"wait log", "wait log TEXT", 1,
            "run frames until a log line containing TEXT is written (since the\n"
            "previous wait; at most 20 s of wall time, for replies of real servers)",
            RunWaitLog},
    Command{"wait scene", "wait scene NAME", 1, "run frames until the current scene is NAME (at most 20 s of wall time)",
            RunWaitScene},
    Command{"wait text", "wait text PATH TEXT", 2,
            "run frames until the object at PATH shows TEXT, printing each text it\n"
            "shows meanwhile (at most 20 s of wall time)",
            RunWaitText},
    Command{"wait field", "wait field PATH COMPONENT FIELD VALUE", 4,
            "run frames until the field or property holds VALUE (compared as\n"
            "expect field does; at most 20 s of wall time, then the failure shows\n"
            "the last value)",
            RunWaitField},
    Command{"dump", "dump [PATH]", 0, "print the tree (or the subtree at PATH) with active flags and texts", RunDump},
    Command{"scene", "scene", 0, "print the current scene's name", RunScene},
    Command{"prefs", "prefs", 0, "print the preferences", RunPrefs},
    Command{"pref", "pref KEY VALUE", 2,
            "set a preference as a previous run would have left it (a whole\n"
            "number is stored as an integer)",
            RunPref},
    Command{"capture", "capture FILE", 1,
            "draw the last frame (as it was shown) and write it as a PNG image to\n"
            "FILE under the data root, or at FILE when it is an absolute path; the\n"
            "file is replaced whole (written beside it, then renamed)",
            RunCapture},
    Command{"expect scene", "expect scene NAME", 1, "the current scene is NAME", RunExpectScene},
    Command{"expect log", "expect log TEXT", 1, "a log line containing TEXT was written since the previous expect log",
            RunExpectLog},
    Command{"expect active", "expect active PATH", 1, "the object at PATH is active in the scene", RunExpectActive},
    Command{"expect inactive", "expect inactive PATH", 1, "the object at PATH exists and is not active in the scene",
            RunExpectInactive},
    Command{"expect text", "expect text PATH TEXT", 2,
            "the object at PATH shows TEXT (a text, input field or drop-down)", RunExpectText},
    Command{"expect pref", "expect pref KEY VALUE", 2, "the preference KEY holds VALUE", RunExpectPref},
    Command{"expect file", "expect file PATH", 1, "the file PATH (relative to the data root) exists", RunExpectFile},
    Command{"expect field", "expect field PATH COMPONENT FIELD VALUE", 4,
            "the field or read-only property FIELD of the COMPONENT on the object\n"
            "at PATH holds VALUE: numbers within 1e-4, true or false, texts exactly,\n"
            "references as an object path or none, lists and records as JSON\n"
            "([1, 2.5, \"A/B\", null])",
            RunExpectField},
    Command{"expect static", "expect static TYPE.NAME VALUE", 2,
            "the registered static TYPE.NAME (e.g. SystemLock.isLock) holds VALUE\n"
            "(numbers within 1e-4, handles as an object path or none)",
            RunExpectStatic},
    Command{"expect layer", "expect layer PATH LAYER", 2,
            "the object at PATH and every object below it, inactive ones too, are\n"
            "on LAYER (a number 0..31 or a layer's name)",
            RunExpectLayer},
    Command{"expect parent", "expect parent PATH PARENT", 2,
            "the parent of the object at PATH is the object at path PARENT (none:\n"
            "it is a root)",
            RunExpectParent},
    Command{"expect pose", "expect pose PATH local|world position|euler|scale X Y Z", 6,
            "the object's local or world position, Euler angles (degrees, modulo\n"
            "360) or scale is (X, Y, Z) within 1e-3",
            RunExpectPose},
    Command{"expect enabled", "expect enabled PATH COMPONENT true|false", 3,
            "the COMPONENT on the object at PATH is enabled (true) or not (false)", RunExpectEnabled},
    Command{"expect pixel", "expect pixel X Y R G B [TOLERANCE]", 5,
            "the pixel at (X, Y) of the last drawn frame (screen pixels from the\n"
            "bottom-left corner) has the colour R G B (0..255 each) within TOLERANCE\n"
            "(default 0) in every channel",
            RunExpectPixel},
    Command{"expect png", "expect png FILE WIDTH HEIGHT", 3,
            "FILE (under the data root, or an absolute path) is a PNG image of WIDTH\n"
            "x HEIGHT pixels",
            RunExpectPng},
    Command{"expect picture", "expect picture FILE X Y R G B [TOLERANCE]", 6,
            "the pixel at (X, Y) (from the bottom-left corner) of the PNG image FILE\n"
            "(under the data root, or an absolute path) has the colour R G B within\n"
            "TOLERANCE (default 0), as expect pixel checks the screen",
            RunExpectPicture},
    Command{"gallery", "gallery", 0,
            "print the pictures of the phone gallery (under the data root's\n"
            "gallery/), one ALBUM/NAME a line",
            RunGallery},
    Command{"expect gallery", "expect gallery COUNT", 1, "the gallery holds COUNT pictures (all albums)",
            RunExpectGallery},
    Command{"shares", "shares", 0,
            "print the pictures given to the share sheet, as kept under the data\n"
            "root's shared/, one a line",
            RunShares},
    Command{"expect shares", "expect shares COUNT", 1, "the share sheet was given COUNT pictures (kept in shared/)",
            RunExpectShares},
    Command{"quit", "quit", 0, "end the run", RunQuit},
};

std::string_view FirstWord(std::string_view name) { return name.substr(0, name.find(' ')); }
bool IsFamilyMember(const Command& c) { return c.name.find(' ') != std::string_view::npos; }

// "log, scene or text": the members of a family, for the message of a line that names none.
std::string Members(std::string_view family)
{
    std::vector<std::string_view> members;
    for (const Command& c : kCommands)
        if (IsFamilyMember(c) && FirstWord(c.name) == family)
            members.push_back(c.name.substr(family.size() + 1));
    std::string text;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0)
            text += i + 1 == members.size() ? " or " : ", ";
        text += members[i];
    }
    return text;
}

} // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(const std::vector<std::string>& words, size_t* nameWords)
{
    bool family = false;
    for (const Command& c : kCommands) {
        if (!IsFamilyMember(c) || FirstWord(c.name) != words[0])
            continue;
        family = true;
        if (words.size() > 1 && c.name.substr(words[0].size() + 1) == words[1]) {
            *nameWords = 2;
            return &c;
        }
    }
    for (const Command& c : kCommands)
        if (c.name == words[0]) {
            *nameWords = 1;
            return &c;
        }
    if (!family)
        return nullptr;
    std::string message = words[0] + ": expected " + Members(words[0]);
    if (words.size() > 1)
        message += ", got '" + words[1] + "'";
    Usage(message);
}

std::string CommandsHelp()
{
    constexpr size_t kColumn = 30;
    std::string text;
    for (const Command& c : kCommands) {
        std::string line = "  " + std::string(c.usage);
        if (line.size() + 2 > kColumn)
            line += "\n" + std::string(kColumn, ' ');
        else
            line.resize(kColumn, ' ');
        for (char ch : c.help) {
            line += ch;
            if (ch == '\n')
                line += std::string(kColumn, ' ');
        }
        text += line + "\n";
    }
    return text;
}

} // namespace vantrel::runner
