// The verdict of a lesson activity: a success or a fail panel on its result screen, and the end
// button that leaves the activity.
//
// An activity that checks the pupil's answer shows one of its two panels and hides the other, then
// (on a result canvas) hides the canvases the result covers and shows the result canvas. The
// activities set the two panels in orders of their own, which the panels' own components can see
// (a panel shown first hears its enable before the other's disable), so the order is part of each
// call. Log lines stay with each activity, which writes its own texts; a result screen may name
// them to have them written before anything changes on screen.
//
// Every reference must be set: an unset one stops the running handler with an error, at the point
// it is reached, like any content reference.
#pragma once

#include "platform/core/object.hpp"

#include <string>
#include <vector>

namespace vantrel::activity {

// Which of the two panels is set first.
enum class PanelOrder {
    // The panel of the verdict is shown, then the other hidden.
    ShownFirst,
    // The success panel is set first, whatever the verdict.
    SuccessFirst,
    // The fail panel is set first, whatever the verdict.
    FailFirst,
};

struct VerdictPanels {
    engine::Ref<engine::GameObject> success;
    engine::Ref<engine::GameObject> fail;
    PanelOrder order = PanelOrder::ShownFirst;
};

// Shows the panel of the verdict and hides the other, in the panels' order.
void ShowVerdict(const VerdictPanels& panels, bool success);

struct ResultScreen {
    VerdictPanels panels;
    // Hidden after the panels are set, in this order: the canvases the result replaces.
    std::vector<engine::Ref<engine::GameObject>> covered;
    // Shown last.
    engine::Ref<engine::GameObject> canvas;
    // Written to the log first when not empty.
    std::string successLog;
    std::string failLog;
};

// The verdict on the result screen: the log line, the panels, the covered canvases hidden, the
// result canvas shown.
void ShowResult(const ResultScreen& screen, bool success);

// What the end button does with the result canvas.
enum class ResultCanvas { Hide, Keep };

// The end of an activity: its main canvas shown, the result canvas hidden or left as it is, then the
// content unlocked through the AR screen's hub, without raising the activities' reset requests.
void EndActivity(const engine::Ref<engine::GameObject>& canvasMain, const engine::Ref<engine::GameObject>& canvasResult,
                 ResultCanvas result);

} // namespace vantrel::activity
