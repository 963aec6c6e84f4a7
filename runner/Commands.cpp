/*
 * Holds the runner's command table and reads everything else from it: finding a line's command,
 * checking its arguments, suggesting a near name and printing the help. `FindCommand` picks the
 * entry and says how many words its name took; `CheckArguments` then reads the entry's usage as a
 * grammar (`ShapeOf`), gives each word of the line an argument name and checks it by that name. So
 * the usage text is more than help: renaming an argument or moving a bracket there changes what a
 * line may hold. The string views handed out point into the table's texts, which live as long as
 * the program.
 */
#include "runner/Commands.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace vantrel::runner {

namespace {

// In the order the help lists them.
constexpr std::array kCommands{
    Command{"frames", "frames N", Tail::Words, "run N frames", RunFrames},
    Command{"seconds", "seconds S", Tail::Words, "run frames for S seconds", RunSeconds},
    Command{"press", "press PATH", Tail::Words,
            "tap the centre of the button at object path PATH (e.g. Canvas/Panel/Send)\n"
            "through the UI's hit test (fails when another widget covers it or the\n"
            "centre is off the screen); runs a frame",
            RunPress},
    Command{"type", "type PATH TEXT", Tail::Text, "type TEXT into the input field at PATH; runs a frame", RunType},
    Command{"toggle", "toggle PATH on|off", Tail::Words, "set the toggle at PATH; runs a frame", RunToggle},
    Command{"slide", "slide PATH VALUE", Tail::Words, "set the slider at PATH; runs a frame", RunSlide},
    Command{"choose", "choose PATH INDEX", Tail::Words, "choose entry INDEX of the drop-down at PATH; runs a frame", RunChoose},
    Command{"key", "key NAME", Tail::Words,
            "the key NAME (A..Z, 0..9, Escape, Return, Space, ...) goes down in the\n"
            "next frame; runs that frame",
            RunKey},
    Command{"call", "call PATH COMPONENT OPERATION [ARG]", Tail::Text,
            "run a public operation as a binding would; ARG is an object path when\n"
            "the operation takes an object (none for no object), e.g. call Hub\n"
            "SystemLock SetPresentVDO Marker/Content",
            RunCall},
    Command{"marker", "marker PATH STATUS [INFO]", Tail::Words,
            "the tracker reports STATUS (no_pose, limited, detected, tracked or\n"
            "extended_tracked, in either case, or 0..4) with INFO (normal,\n"
            "unknown, initializing, excessive_motion, insufficient_features,\n"
            "relocalizing or a number; default normal) for the image target at\n"
            "PATH; runs a frame",
            RunMarker},
    Command{"marker found", "marker found PATH", Tail::Words, "the same as marker PATH tracked", RunMarkerFound},
    Command{"marker lost", "marker lost PATH", Tail::Words, "the same as marker PATH no_pose", RunMarkerLost},
    // Touches: screen pixels from the bottom-left corner. A gesture's fingers go down in one frame,
    // move in each of FRAMES frames and lift in the frame after. "tap object" precedes "tap", so that
    // a line naming the member is not read as coordinates.
    Command{"tap object", "tap object PATH [CAMERA]", Tail::Words,
            "tap where the object at PATH is seen: its position through the camera\n"
            "at CAMERA; else the centre of a UI object on a screen-space canvas,\n"
            "else its position through the hub's current camera, else the main\n"
            "camera; runs 2 frames",
            RunTapObject},
    Command{"tap", "tap X Y", Tail::Words, "finger 0 goes down at (X, Y) in one frame and up in the next; runs 2 frames",
            RunTap},
    Command{"drag object", "drag object FROM TO FRAMES [HOLD]", Tail::Words,
            "drag as drag does from where the object at FROM is to where the\n"
            "object at TO is (a UI object's centre, else its position through the\n"
            "hub's or the main camera, as tap object sees it), e.g. drag object\n"
            "Canvas/Tile Canvas/Slot 10 30",
            RunDragObject},
    Command{"drag through", "drag through FRAMES X1 Y1 X2 Y2 [X Y]...", Tail::Words,
            "one finger down at the first point, moved evenly to each next point\n"
            "in turn over FRAMES frames each, then lifted; runs FRAMES x legs + 2\n"
            "frames, e.g. round a dial: drag through 5 640 960 540 1060 440 960\n"
            "540 860 640 960",
            RunDragThrough},
    Command{"drag", "drag X1 Y1 X2 Y2 FRAMES [HOLD]", Tail::Words,
            "one finger down at (X1, Y1), moved evenly to (X2, Y2) over FRAMES\n"
            "frames, held still there for HOLD frames (default 0), then lifted;\n"
            "runs FRAMES + HOLD + 2 frames",
            RunDrag},
    Command{"drag2", "drag2 X1 Y1 X2 Y2 FRAMES", Tail::Words,
            "two fingers 100 pixels apart side by side, their midpoint dragged as\n"
            "drag does; runs FRAMES + 2 frames",
            RunDrag2},
    Command{"pinch", "pinch X Y D1 D2 FRAMES", Tail::Words,
            "two fingers side by side about (X, Y), their distance going evenly from\n"
            "D1 to D2 pixels over FRAMES frames; runs FRAMES + 2 frames",
            RunPinch},
    Command{"touch", "touch FINGER PHASE X Y [DX DY]", Tail::Words,
            "queue a raw touch (PHASE began, moved, stationary, ended or canceled;\n"
            "DX DY its movement) for the next frame; runs no frame: the touches\n"
            "queued since the last frame are that frame's touches, and a finger not\n"
            "queued is gone",
            RunTouch},
    Command{"gui", "gui", Tail::Words, "print the last frame's GUI draw list, one entry a line", RunGui},
    Command{"wait log", "wait log TEXT", Tail::Text,
            "run frames until a log line containing TEXT is written (since the\n"
            "previous wait; at most 20 s of wall time, for replies of real servers)",
            RunWaitLog},
    Command{"wait scene", "wait scene NAME", Tail::Text, "run frames until the current scene is NAME (at most 20 s of wall time)",
            RunWaitScene},
    Command{"wait text", "wait text PATH TEXT", Tail::Text,
            "run frames until the object at PATH shows TEXT, printing each text it\n"
            "shows meanwhile (at most 20 s of wall time)",
            RunWaitText},
    Command{"wait field", "wait field PATH COMPONENT FIELD VALUE", Tail::Text,
            "run frames until the field or property holds VALUE (compared as\n"
            "expect field does, < > and ~ too; at most 20 s of wall time, then the\n"
            "failure shows the last value)",
            RunWaitField},
    Command{"dump --components", "dump --components [PATH]", Tail::Words,
            "print the tree as dump does, with each object's components (the\n"
            "names expect field, print and call take) below it in [brackets], a\n"
            "disabled one marked so",
            RunDumpComponents},
    Command{"dump", "dump [PATH]", Tail::Words, "print the tree (or the subtree at PATH) with active flags and texts", RunDump},
    Command{"scene", "scene", Tail::Words, "print the current scene's name", RunScene},
    Command{"prefs", "prefs", Tail::Words, "print the preferences", RunPrefs},
    Command{"pref", "pref KEY VALUE", Tail::Text,
            "set a preference as a previous run would have left it (a whole\n"
            "number is stored as an integer)",
            RunPref},
    Command{"print time", "print time", Tail::Words,
            "print the engine's time (seconds since the run started) and frame\n"
            "count: \"time 1.5 frame 90\"",
            RunPrintTime},
    Command{"print", "print PATH FIELD", Tail::Words,
            "print the field or read-only property FIELD (a member's name, or\n"
            "COMPONENT.FIELD for one component) of every component on the object at\n"
            "PATH that has it, one \"PATH COMPONENT.FIELD = VALUE\" a line; what is\n"
            "not there is printed as such and the run goes on, e.g. print\n"
            "Canvas/Needle Transform.localEulerAngles",
            RunPrint},
    Command{"capture", "capture FILE", Tail::Text,
            "draw the last frame (as it was shown) and write it as a PNG image to\n"
            "FILE under the data root, or at FILE when it is an absolute path; the\n"
            "file is replaced whole (written beside it, then renamed); a FILE that\n"
            "exists and is not a regular file (a device, a pipe, a link, a folder)\n"
            "is refused",
            RunCapture},
    Command{"expect scene", "expect scene NAME", Tail::Text, "the current scene is NAME", RunExpectScene},
    Command{"expect log", "expect log TEXT", Tail::Text, "a log line containing TEXT was written since the previous expect log",
            RunExpectLog},
    Command{"expect no log", "expect no log TEXT [FRAMES]", Tail::Words,
            "no log line containing TEXT (one word; quote blanks) was written since\n"
            "the previous expect log, nor in the next FRAMES frames, which it runs\n"
            "(default none), e.g. expect no log \"Wrong answer\" 60",
            RunExpectNoLog},
    Command{"expect active", "expect active PATH", Tail::Words, "the object at PATH is active in the scene", RunExpectActive},
    Command{"expect inactive", "expect inactive PATH", Tail::Words, "the object at PATH exists and is not active in the scene",
            RunExpectInactive},
    Command{"expect children", "expect children PATH COUNT [TEXT]...", Tail::Words,
            "the object at PATH has COUNT children (active or not), and each TEXT\n"
            "given is what the child of its place shows (its own text, else the\n"
            "first text below it), in order, e.g. expect children Canvas/Rows 3 A B\n"
            "\"C D\"",
            RunExpectChildren},
    Command{"expect text", "expect text PATH TEXT", Tail::Text,
            "the object at PATH shows TEXT (a text, input field or drop-down)", RunExpectText},
    Command{"expect pref", "expect pref KEY VALUE", Tail::Text, "the preference KEY holds VALUE", RunExpectPref},
    Command{"expect file", "expect file FILE", Tail::Text, "the file FILE (relative to the data root) exists", RunExpectFile},
    Command{"expect field", "expect field PATH COMPONENT FIELD VALUE", Tail::Text,
            "the field or read-only property FIELD of the COMPONENT on the object\n"
            "at PATH holds VALUE: numbers within 1e-4, true or false, texts exactly,\n"
            "references as an object path or none, lists and records as JSON\n"
            "([1, 2.5, \"A/B\", null]). VALUE may instead be < NUMBER, > NUMBER (a\n"
            "number below or above it) or ~ NUMBER TOL (within TOL of it), e.g.\n"
            "expect field Canvas/Dial Transform localPosition ~ [1, 2, 0] 0.01 (a\n"
            "list within TOL in each element); quote a text that reads \"<\"",
            RunExpectField},
    Command{"expect static", "expect static TYPE.NAME VALUE", Tail::Text,
            "the registered static TYPE.NAME (e.g. SystemLock.isLock) holds VALUE\n"
            "(numbers within 1e-4, handles as an object path or none)",
            RunExpectStatic},
    Command{"expect layer", "expect layer PATH LAYER", Tail::Words,
            "the object at PATH and every object below it, inactive ones too, are\n"
            "on LAYER (a number 0..31 or a layer's name)",
            RunExpectLayer},
    Command{"expect parent", "expect parent PATH PARENT", Tail::Words,
            "the parent of the object at PATH is the object at path PARENT (none:\n"
            "it is a root)",
            RunExpectParent},
    Command{"expect pose", "expect pose PATH local|world position|euler|scale X Y Z", Tail::Words,
            "the object's local or world position, Euler angles (degrees, modulo\n"
            "360) or scale is (X, Y, Z) within 1e-3",
            RunExpectPose},
    Command{"expect enabled", "expect enabled PATH COMPONENT true|false", Tail::Words,
            "the COMPONENT on the object at PATH is enabled (true) or not (false)", RunExpectEnabled},
    Command{"expect pixel", "expect pixel X Y R G B [TOLERANCE]", Tail::Words,
            "the pixel at (X, Y) of the last drawn frame (screen pixels from the\n"
            "bottom-left corner) has the colour R G B (0..255 each) within TOLERANCE\n"
            "(default 0) in every channel",
            RunExpectPixel},
    Command{"expect png", "expect png FILE WIDTH HEIGHT", Tail::Words,
            "FILE (under the data root, or an absolute path) is a PNG image of WIDTH\n"
            "x HEIGHT pixels",
            RunExpectPng},
    Command{"expect picture", "expect picture FILE X Y R G B [TOLERANCE]", Tail::Words,
            "the pixel at (X, Y) (from the bottom-left corner) of the PNG image FILE\n"
            "(under the data root, or an absolute path) has the colour R G B within\n"
            "TOLERANCE (default 0), as expect pixel checks the screen",
            RunExpectPicture},
    Command{"gallery", "gallery", Tail::Words,
            "print the pictures of the phone gallery (under the data root's\n"
            "gallery/), one ALBUM/NAME a line",
            RunGallery},
    Command{"expect gallery", "expect gallery COUNT", Tail::Words, "the gallery holds COUNT pictures (all albums)",
            RunExpectGallery},
    Command{"shares", "shares", Tail::Words,
            "print the pictures given to the share sheet, as kept under the data\n"
            "root's shared/, one a line",
            RunShares},
    Command{"expect shares", "expect shares COUNT", Tail::Words, "the share sheet was given COUNT pictures (kept in shared/)",
            RunExpectShares},
    Command{"within", "within PATH", Tail::Words,
            "until the matching end, the object paths of the commands (their PATH,\n"
            "FROM, TO and PARENT) are below the object at PATH: within Canvas/Quiz\n"
            "then press Send presses Canvas/Quiz/Send; a path that starts with /\n"
            "is from the roots; blocks nest",
            RunWithin},
    Command{"end", "end", Tail::Words, "end the innermost within block", RunEnd},
    Command{"quit", "quit", Tail::Words, "end the run", RunQuit},
};

std::string_view FirstWord(std::string_view name) { return name.substr(0, name.find(' ')); }
// A family is the commands of more than one word that share their first, such as "wait log" and
// "wait text". A one-word name such as "tap" is not a member, even though "tap object" exists.
bool IsFamilyMember(const Command& c) { return c.name.find(' ') != std::string_view::npos; }

// Splits at blanks and skips empty pieces, so runs of blanks and blanks at the ends give no words.
// Tabs and line breaks do not split. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// "log, scene or text": the members of a family, for the message of a line that names none.
std::string Members(std::string_view family)
{
    std::vector<std::string_view> members;
    // Goes by table order, so the message lists the members as the help does. The cut takes off
    // the family and its blank: "expect no log" leaves "no log".
    for (const Command& c : kCommands)
        if (IsFamilyMember(c) && FirstWord(c.name) == family)
            members.push_back(c.name.substr(family.size() + 1));
    std::string text;
    for (size_t i = 0; i < members.size(); ++i) {
        // The last separator is " or ", the others are commas: the family "wait" gives "log,
        // scene, text or field". A single member stands alone.
        if (i > 0)
            text += i + 1 == members.size() ? " or " : ", ";
        text += members[i];
    }
    return text;
}

// "on or off" for the choice "on|off".
std::string Choices(std::string_view choice)
{
    std::vector<std::string_view> options;
    for (size_t at = 0;;) {
        size_t bar = choice.find('|', at);
        // After the last bar the length is `npos`, which takes the rest. A choice without a bar
        // thus gives one option.
        options.push_back(choice.substr(at, bar == std::string_view::npos ? bar : bar - at));
        if (bar == std::string_view::npos)
            break;
        at = bar + 1;
    }
    std::string text;
    for (size_t i = 0; i < options.size(); ++i) {
        if (i > 0)
            text += i + 1 == options.size() ? " or " : ", ";
        text += options[i];
    }
    return text;
}

// Compares whole options and minds the case, so for "on|off" neither "o" nor "ON" is a match.
bool IsChoiceOf(std::string_view choice, std::string_view word)
{
    for (size_t at = 0;;) {
        size_t bar = choice.find('|', at);
        if (choice.substr(at, bar == std::string_view::npos ? bar : bar - at) == word)
            return true;
        if (bar == std::string_view::npos)
            return false;
        at = bar + 1;
    }
}

// A usage read as a grammar: the arguments every line gives, the optional groups in order, and the
// group that repeats.
struct Shape {
    std::vector<std::string_view> required;
    // Each group is taken whole or not at all, and a later one can be given only together with
    // those before it.
    std::vector<std::vector<std::string_view>> optional;
    // Empty when nothing repeats. There is room for one such group; a second in the same usage
    // would replace the first.
    std::vector<std::string_view> repeated;
};

// Reads the words after the name. "touch FINGER PHASE X Y [DX DY]" gives four required names and
// one optional group of two; "drag through FRAMES X1 Y1 X2 Y2 [X Y]..." gives five required names
// and X, Y as the repeated group. Groups do not nest, and required arguments must stand before the
// first bracket, since the names are later matched by place in that order.
Shape ShapeOf(const Command& command)
{
    std::vector<std::string_view> words = SplitWords(command.usage);
    Shape shape;
    std::vector<std::string_view>* group = nullptr;
    std::vector<std::string_view> pending;
    // Starts past the name, which may be several words; this needs the usage to begin with the
    // command's name.
    for (size_t i = SplitWords(command.name).size(); i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word.starts_with('[')) {
            word.remove_prefix(1);
            group = &pending;
        }
        bool closes = false, repeats = false;
        // The dots are looked for on both sides of the closing bracket, so "TEXT]..." and
        // "TEXT...]" both end as "TEXT" with the group repeating.
        if (word.ends_with("...")) {
            word.remove_suffix(3);
            repeats = true;
        }
        if (word.ends_with(']')) {
            word.remove_suffix(1);
            closes = true;
        }
        if (word.ends_with("...")) {
            word.remove_suffix(3);
            repeats = true;
        }
        if (!group) {
            shape.required.push_back(word);
            continue;
        }
        group->push_back(word);
        if (closes) {
            if (repeats)
                shape.repeated = std::move(pending);
            else
                shape.optional.push_back(std::move(pending));
            // A moved-from vector has no promised content, so it is emptied before the next group
            // fills it.
            pending.clear();
            group = nullptr;
        }
    }
    return shape;
}

struct Range {
    // Argument names as they stand in the usages, parted by blanks. A new name in a usage goes
    // unchecked until it is listed in a range.
    std::string_view names;
    // True refuses a fraction: FRAMES of 2.5 is an error. Both bounds below are themselves
    // allowed.
    bool whole;
    double least;
    double most;
};

constexpr double kNoBound = std::numeric_limits<double>::infinity();
// Widening a float to double is exact, so the code below can compare a bound with this value by
// `==`.
constexpr double kFloatMost = std::numeric_limits<float>::max();

// The ranges of argument names, the same in every command that uses the name.
constexpr std::array kRanges{
    Range{"N COUNT HOLD INDEX FINGER", true, 0, INT_MAX},
    Range{"FRAMES WIDTH HEIGHT", true, 1, INT_MAX},
    Range{"R G B TOLERANCE", true, 0, 255},
    // A coordinate becomes a float; converting a number beyond a float's range would be undefined.
    Range{"X Y X1 Y1 X2 Y2 DX DY", false, -kFloatMost, kFloatMost},
    Range{"D1 D2 TOL", false, 0, kFloatMost},
};

// Matches whole names, so X1 is not taken for X. Null means the name has no range: words for PATH,
// TEXT or VALUE pass without a check here.
const Range* RangeOf(std::string_view name)
{
    for (const Range& range : kRanges)
        for (std::string_view each : SplitWords(range.names))
            if (each == name)
                return &range;
    return nullptr;
}

std::string NumberText(double value)
{
    // Taken before the cast below: a number this large does not fit a `long long`, and converting
    // it would be undefined.
    if (value == kFloatMost)
        return "the largest float";
    if (value == -kFloatMost)
        return "minus the largest float";
    return std::to_string(static_cast<long long>(value));
}

// Returns quietly for a fitting word and for a name without a range. Otherwise it reports through
// `Usage`, e.g. "drag: expected FRAMES to be a whole number of at least 1, got '0'".
void CheckRange(const Command& command, std::string_view name, const std::string& word)
{
    const Range* range = RangeOf(name);
    if (!range)
        return;
    double value = 0;
    bool read = false;
    if (range->whole) {
        long long whole = 0;
        // `from_chars` stops at the first character it cannot use, so the end is compared too:
        // "12px" and "2.5" are refused here. It takes no leading plus or blank, and a number too
        // big for `long long` comes back as an error.
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), whole);
        read = ec == std::errc() && end == word.data() + word.size();
        value = static_cast<double>(whole);
    } else {
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // `from_chars` reads "inf" and "nan" as numbers; `isfinite` turns them away.
        read = ec == std::errc() && end == word.data() + word.size() && std::isfinite(value);
    }
    if (read && value >= range->least && value <= range->most)
        return;
    std::string kind = range->whole ? "a whole number" : "a finite number";
    std::string bounds;
    // Coordinates span the whole float range, so their message says just "a finite number"; R,
    // with both ends bounded, gets " from 0 to 255".
    if (range->least == -kFloatMost)
        bounds = "";
    else if (range->most == INT_MAX || range->most == kFloatMost)
        bounds = " of at least " + NumberText(range->least);
    else
        bounds = " from " + NumberText(range->least) + " to " + NumberText(range->most);
    Usage(std::string(command.name) + ": expected " + std::string(name) + " to be " + kind + bounds + ", got '" +
          word + "'");
}

// Gives what the usage holds after the name: "X Y" for "tap X Y". A usage equal to the name, such
// as "scene", has nothing left and gives "no arguments".
std::string ArgumentList(const Command& command)
{
    std::string_view usage = command.usage;
    usage.remove_prefix(std::min(usage.size(), command.name.size()));
    if (usage.empty())
        return "no arguments";
    return std::string(usage.starts_with(' ') ? usage.substr(1) : usage);
}

// The edit distance of two names (insertions, deletions and changes of one character each).
size_t Distance(std::string_view a, std::string_view b)
{
    // One row of the usual table is enough: before pass i, `row[j]` is the distance from the first
    // i - 1 characters of `a` to the first j of `b`. It starts as the distances from an empty
    // text, j insertions each.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // The cell up and to the left, which the row update overwrites; `above` keeps each old
        // cell for the next column.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // A deletion, an insertion, or a change that costs nothing when the characters agree.
            // "txt" to "text" comes to 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::span<const Command> Commands() { return kCommands; }

// Gives the command whose name is closest to the line's first words, or null when none is near
// enough. `words` may be empty: an empty head is further from each name than the limit allows.
const Command* NearestCommand(const std::vector<std::string>& words)
{
    const Command* nearest = nullptr;
    // Larger than any distance, so the first near name is taken. After that a tie keeps the
    // earlier table entry: "pres" is one edit from both "press" and "prefs", and gives "press".
    size_t best = SIZE_MAX;
    for (const Command& c : kCommands) {
        // The line's first words, as many as the name has, against the name; a one-word slip in a
        // family ("expect txt") is as near as the family's member.
        const size_t count = SplitWords(c.name).size();
        std::string head;
        for (size_t i = 0; i < count && i < words.size(); ++i)
            head += (i ? " " : "") + words[i];
        const size_t distance = Distance(head, c.name);
        // A name is near when a third of it, at least one character, is off.
        if (distance <= std::max<size_t>(1, c.name.size() / 3) && distance < best)
            nearest = &c, best = distance;
    }
    return nearest;
}

// Picks the longest name that the line begins with. Null means that the first word is unknown; a
// known family without a fitting member ends in `Usage` instead. `words` must hold at least one
// word, and `*nameWords` is written only when a command is found.
const Command* FindCommand(const std::vector<std::string>& words, size_t* nameWords)
{
    const Command* found = nullptr;
    size_t foundWords = 0;
    bool family = false;
    for (const Command& c : kCommands) {
        std::vector<std::string_view> name = SplitWords(c.name);
        // Noted before the length check below, which skips names longer than the line: a bare
        // "expect" must still be known as a family.
        if (IsFamilyMember(c) && name[0] == words[0])
            family = true;
        // A name must have more words than the one found so far, so "tap object Canvas/Tile" goes
        // to "tap object" and not to "tap", whatever their order in the table. The second test
        // keeps `std::equal` from reading past the line's words.
        if (name.size() <= foundWords || name.size() > words.size())
            continue;
        if (std::equal(name.begin(), name.end(), words.begin()))
            found = &c, foundWords = name.size();
    }
    if (found) {
        *nameWords = foundWords;
        return found;
    }
    if (!family)
        return nullptr;
    // Reached for "wait" and "expect", the families without a one-word command of the same name.
    // "dump Canvas", by contrast, was already found as "dump".
    std::string message = words[0] + ": expected " + Members(words[0]);
    if (words.size() > 1)
        message += ", got '" + words[1] + "'";
    // Must not return: the function has no value to give after it.
    Usage(message);
}

// Names the line's arguments by place and returns those names, one for each word from `first` on,
// so that a caller can tell what each word stands for. `first` is the index just after the
// command's name, as `FindCommand` counts it; it must not exceed the number of words, or the
// subtraction below would wrap round.
std::vector<std::string_view> CheckArguments(const Command& command, const std::vector<std::string>& words,
                                             size_t first)
{
    const Shape shape = ShapeOf(command);
    const size_t given = words.size() - first;
    // The name of each argument the line gives, in the usage's order.
    std::vector<std::string_view> names = shape.required;
    bool counted = given >= names.size();
    for (const auto& group : shape.optional) {
        // Otherwise the group is added whole, even for one word left over: "touch" with 5
        // arguments gets 6 names and is refused by the count below; with 6 it fits.
        if (names.size() >= given)
            break;
        names.insert(names.end(), group.begin(), group.end());
    }
    // Adds whole rounds until the words are covered. "drag through" with 7 arguments fits (5 + 2);
    // with 8 the names go to 9 and the line is refused, its last point being half given.
    if (!shape.repeated.empty())
        while (names.size() < given)
            names.insert(names.end(), shape.repeated.begin(), shape.repeated.end());
    // The last argument of such a command is free text, so further words take its name: "type
    // Canvas/Name two words" is named PATH, TEXT, TEXT. `names.back()` needs a list that is not
    // empty.
    if (command.tail == Tail::Text && counted && !names.empty())
        while (names.size() < given)
            names.push_back(names.back());
    counted = counted && names.size() == given;
    if (!counted)
        Usage(std::string(command.name) + ": expected " + ArgumentList(command) + ", got " + std::to_string(given) +
              (given == 1 ? " argument" : " arguments"));
    for (size_t i = 0; i < given; ++i) {
        const std::string& word = words[first + i];
        // A name with a bar lists the words allowed in that place; any other name is looked up
        // among the ranges.
        if (names[i].find('|') != std::string_view::npos) {
            if (!IsChoiceOf(names[i], word))
                Usage(std::string(command.name) + ": expected " + Choices(names[i]) + ", got '" + word + "'");
        } else {
            CheckRange(command, names[i], word);
        }
    }
    return names;
}

// These names mark the paths that a `within` block places below its object; CAMERA and FILE are
// not among them. A new usage has to use one of these four for its path to be counted.
bool IsObjectPathArgument(std::string_view name)
{
    return name == "PATH" || name == "FROM" || name == "TO" || name == "PARENT";
}

std::string CommandsHelp()
{
    constexpr size_t kColumn = 30;
    std::string text;
    for (const Command& c : kCommands) {
        std::string line = "  " + std::string(c.usage);
        // At least two blanks part usage and help: a usage of up to 26 characters is padded to the
        // column, while a longer one gets a line of its own and its help starts on the next.
        if (line.size() + 2 > kColumn)
            line += "\n" + std::string(kColumn, ' ');
        else
            line.resize(kColumn, ' ');
        for (char ch : c.help) {
            line += ch;
            // Later lines of a help text are indented here, so the texts in the table carry no
            // indent of their own.
            if (ch == '\n')
                line += std::string(kColumn, ' ');
        }
        text += line + "\n";
    }
    return text;
}

} // namespace vantrel::runner
