// The script commands: one table of name, usage, argument count, help and handler
// (runner/Commands.cpp), from which the run dispatches a line and `vantrel --help` lists them.
//
// A new command is one entry in that table and its handler, written in the file of its area:
// CommandsFrames.cpp (frames and time), CommandsWidgets.cpp (widgets, input and marker reports),
// CommandsChecks.cpp (expectations and waits), CommandsInspect.cpp (dump, scene, preferences),
// CommandsTouch.cpp (touch gestures and the GUI's draw list), CommandsCapture.cpp (pictures of the
// screen, the gallery and the share sheet).
#pragma once

#include "runner/Session.hpp"

#include <span>
#include <string>
#include <string_view>

namespace vantrel::runner {

using Handler = void (*)(Session&, const Arguments&);

// How the last argument of a usage reads.
enum class Tail {
    Words, // each argument is one word, as many as the usage names
    Text,  // the last argument is the rest of the line, blanks kept ("type PATH TEXT")
};

// The usage is the command's grammar: the run checks every line against it before the handler
// runs, so that no handler can forget a count or a range. After the name come the arguments:
//   NAME        one word; names with a range (below) are checked against it
//   a|b|c       one of these words exactly
//   [A B]       optional, all of the group or none of it; groups are taken in order
//   [A]...      (or [A...]) the group repeats any number of times, last in the usage
// Argument names with a range: N, COUNT, HOLD, INDEX and FINGER are whole numbers from 0; FRAMES,
// WIDTH and HEIGHT whole numbers from 1; R, G, B and TOLERANCE whole numbers from 0 to 255; X, Y,
// X1, Y1, X2, Y2, DX and DY finite numbers; D1, D2 and TOL finite numbers from 0. PATH, FROM, TO
// and PARENT are object paths, which a `within` block prefixes.
struct Command {
    std::string_view name;  // one word, or a family and its member ("expect text", "expect no log")
    std::string_view usage; // as the help shows it: "expect text PATH TEXT"
    Tail tail;
    std::string_view help;  // what it does; each "\n" continues the text on the next help line
    Handler run;
};

std::span<const Command> Commands();

// The command a line's words name, and how many words that name takes; none for an unknown
// command (a usage error with its message is raised for an unknown member of a family). The
// longest name wins: a family's member over a one-word command of the family's name ("marker
// found" over "marker").
const Command* FindCommand(const std::vector<std::string>& words, size_t* nameWords);

// The command whose name is nearest the line's first words, for the message of a line naming no
// command ("fram" is near "frames"); none when no name is near.
const Command* NearestCommand(const std::vector<std::string>& words);

// Checks the arguments of a line (`words` from index `first` on) against the command's usage: their
// count, choices and ranges; a usage error otherwise. Gives each argument's name in the usage
// (the last argument's name for every word of a text tail).
std::vector<std::string_view> CheckArguments(const Command& command, const std::vector<std::string>& words,
                                             size_t first);

// Whether an argument of this name in a usage is an object path.
bool IsObjectPathArgument(std::string_view name);

// The commands part of `vantrel --help`.
std::string CommandsHelp();

// Frames and time.
void RunFrames(Session&, const Arguments&);
void RunSeconds(Session&, const Arguments&);
void RunQuit(Session&, const Arguments&);
void RunWithin(Session&, const Arguments&);
void RunEnd(Session&, const Arguments&);

// Widgets and input.
void RunPress(Session&, const Arguments&);
void RunType(Session&, const Arguments&);
void RunToggle(Session&, const Arguments&);
void RunSlide(Session&, const Arguments&);
void RunChoose(Session&, const Arguments&);
void RunKey(Session&, const Arguments&);
void RunCall(Session&, const Arguments&);
void RunMarker(Session&, const Arguments&);
void RunMarkerFound(Session&, const Arguments&);
void RunMarkerLost(Session&, const Arguments&);

// Touch and pointer.
void RunTap(Session&, const Arguments&);
void RunTapObject(Session&, const Arguments&);
void RunDrag(Session&, const Arguments&);
void RunDragObject(Session&, const Arguments&);
void RunDragThrough(Session&, const Arguments&);
void RunDrag2(Session&, const Arguments&);
void RunPinch(Session&, const Arguments&);
void RunTouch(Session&, const Arguments&);
void RunGui(Session&, const Arguments&);

// Expectations and waits.
void RunWaitLog(Session&, const Arguments&);
void RunWaitScene(Session&, const Arguments&);
void RunWaitText(Session&, const Arguments&);
void RunWaitField(Session&, const Arguments&);
void RunExpectScene(Session&, const Arguments&);
void RunExpectLog(Session&, const Arguments&);
void RunExpectNoLog(Session&, const Arguments&);
void RunExpectChildren(Session&, const Arguments&);
void RunExpectActive(Session&, const Arguments&);
void RunExpectInactive(Session&, const Arguments&);
void RunExpectText(Session&, const Arguments&);
void RunExpectPref(Session&, const Arguments&);
void RunExpectFile(Session&, const Arguments&);
void RunExpectField(Session&, const Arguments&);
void RunExpectStatic(Session&, const Arguments&);
void RunExpectLayer(Session&, const Arguments&);
void RunExpectParent(Session&, const Arguments&);
void RunExpectPose(Session&, const Arguments&);
void RunExpectEnabled(Session&, const Arguments&);

// Inspection.
void RunDump(Session&, const Arguments&);
void RunDumpComponents(Session&, const Arguments&);
void RunScene(Session&, const Arguments&);
void RunPrefs(Session&, const Arguments&);
void RunPref(Session&, const Arguments&);
void RunPrint(Session&, const Arguments&);
void RunPrintTime(Session&, const Arguments&);

// Pictures of the screen.
void RunCapture(Session&, const Arguments&);
void RunExpectPixel(Session&, const Arguments&);
void RunExpectPng(Session&, const Arguments&);
void RunExpectPicture(Session&, const Arguments&);
void RunGallery(Session&, const Arguments&);
void RunExpectGallery(Session&, const Arguments&);
void RunShares(Session&, const Arguments&);
void RunExpectShares(Session&, const Arguments&);

} // namespace vantrel::runner
