/*
 * Carries out the verdict and the end of a lesson activity purely by switching objects on and off.
 * ShowResult builds on ShowVerdict and changes the canvases only after the panels are set.
 */
#include "activities/Verdict.hpp"

#include "ar/SystemLock.hpp"
#include "platform/core/text.hpp"

namespace vantrel::activity {

void ShowVerdict(const VerdictPanels& panels, bool success)
{
    bool successFirst = false;
    switch (panels.order) {
    // A fail verdict makes successFirst false here, so the fail panel is shown before the success
    // panel is hidden.
    case PanelOrder::ShownFirst: successFirst = success; break;
    case PanelOrder::SuccessFirst: successFirst = true; break;
    case PanelOrder::FailFirst: successFirst = false; break;
    }
    if (successFirst) {
        panels.success->SetActive(success);
        panels.fail->SetActive(!success);
    } else {
        panels.fail->SetActive(!success);
        panels.success->SetActive(success);
    }
}

void ShowResult(const ResultScreen& screen, bool success)
{
    const std::string& line = success ? screen.successLog : screen.failLog;
    if (!line.empty())
        engine::Debug::Log(line);
    ShowVerdict(screen.panels, success);
    for (const auto& covered : screen.covered)
        covered->SetActive(false);
    screen.canvas->SetActive(true);
}

void EndActivity(const engine::Ref<engine::GameObject>& canvasMain, const engine::Ref<engine::GameObject>& canvasResult,
                 ResultCanvas result)
{
    canvasMain->SetActive(true);
    // With Keep, canvasResult is not touched at all, so only Hide needs it to be set.
    if (result == ResultCanvas::Hide)
        canvasResult->SetActive(false);
    SystemLock::systemLock->ClearLockObject();
}

} // namespace vantrel::activity
