// The marker status handler: which reports are finds and losses under each filter.
#include "ArScene.hpp"

#include "ar/VDOTrackableEventHandler.hpp"

#include <gtest/gtest.h>

using namespace ar_testing;
using engine::TrackingStatus;
using vantrel::TrackingStatusFilter;

namespace {

// One filter, the statuses reported under it and the outcomes they should give. The two lists need
// not be equally long, since a report that changes nothing for the filter adds no outcome.
struct Case {
    const char* label;
    TrackingStatusFilter filter;
    std::vector<TrackingStatus> reports;
    std::vector<std::string> outcomes; // "found" or "lost", in order
};

} // namespace

TEST(VDOTrackableEventHandler, reports_become_finds_and_losses_by_the_filter)
{
    using S = TrackingStatus;
    using F = TrackingStatusFilter;
    // For example, TRACKED, LIMITED, TRACKED counts as visible throughout under the default filter
    // and gives one find. TRACKED, EXTENDED_TRACKED, TRACKED under the tracked-only filter leaves
    // and returns, so it gives three outcomes.
    const Case cases[] = {
        {"first report not visible is a loss", F::Tracked_ExtendedTracked_Limited, {S::NO_POSE}, {"lost"}},
        {"first report visible is a find", F::Tracked_ExtendedTracked_Limited, {S::TRACKED}, {"found"}},
        {"an unchanged invisible status after the first says nothing", F::Tracked_ExtendedTracked_Limited,
         {S::NO_POSE, S::NO_POSE}, {"lost"}},
        {"default filter: tracked, limited, tracked says nothing more", F::Tracked_ExtendedTracked_Limited,
         {S::TRACKED, S::LIMITED, S::TRACKED}, {"found"}},
        {"tracked only: extended tracking is a loss and back a find", F::Tracked,
         {S::TRACKED, S::EXTENDED_TRACKED, S::TRACKED}, {"found", "lost", "found"}},
        {"tracked and extended: limited is a loss", F::Tracked_ExtendedTracked,
         {S::DETECTED, S::EXTENDED_TRACKED, S::LIMITED}, {"found", "lost"}},
        {"tracked only: limited as first report is a loss", F::Tracked, {S::LIMITED}, {"lost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new scene for each case lets the handler start with no report received, which matters
        // because a first report counts even when the marker is not visible.
        ArScene ar;
        ar.Marker({"A", "None", ""});
        ar.Start();
        auto* handler = ar.Object("MarkerA").GetComponent<vantrel::VDOTrackableEventHandler>();
        // Set before the first report, so that the whole sequence is judged by the case's filter.
        handler->StatusFilter = c.filter;
        std::vector<std::string> outcomes;
        for (TrackingStatus status : c.reports)
            ar.Report("A", status);
        // The outcomes are read back from the log by exact text; the handler's lines with the
        // status names begin with the same words and are passed over.
        for (const auto& entry : ar.harness->log.entries) {
            if (entry.text == "Trackable MarkerA found")
                outcomes.push_back("found");
            else if (entry.text == "Trackable MarkerA lost")
                outcomes.push_back("lost");
        }
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_TRUE(handler->m_CallbackReceivedOnce);
        // The latest status is kept as reported, even when it gave no outcome of its own.
        EXPECT_EQ(handler->m_NewStatus, c.reports.back());
    }
}

TEST(VDOTrackableEventHandler, each_report_is_logged_with_the_targets_status_names)
{
    ArScene ar;
    ar.Marker({"A", "None", ""});
    ar.Start();
    auto r = ar.harness->engine->tracking().Inject("MarkerA", TrackingStatus::EXTENDED_TRACKED,
                                                   engine::StatusInfo::RELOCALIZING);
    ASSERT_TRUE(r.ok());
    ar.harness->Frames(1);
    EXPECT_TRUE(ar.Logged("Trackable MarkerA EXTENDED_TRACKED -- RELOCALIZING"));
}

TEST(VDOTrackableEventHandler, the_callback_is_unregistered_when_the_handler_is_destroyed)
{
    ArScene ar;
    ar.Marker({"A", "None", ""});
    ar.Start();
    auto& target = *ar.Object("MarkerA").GetComponent<engine::ImageTargetBehaviour>();
    EXPECT_EQ(target.CallbackCount(), 1u);
    ar.harness->engine->Destroy(ar.Object("MarkerA").GetComponent<vantrel::VDOTrackableEventHandler>());
    // The component goes in the course of a frame, so one is run before the callbacks are counted
    // again.
    ar.harness->Frames(1);
    EXPECT_EQ(target.CallbackCount(), 0u);
}

TEST(AutoFocus, a_refused_focus_mode_is_logged_in_each_frame)
{
    for (const char* answer : {"ok", "refuse"}) {
        SCOPED_TRACE(answer);
        testing_support::TempProject project;
        project.Scene("AR", R"([{"name": "Focus", "components": [{"type": "auto_focus"}]}])");
        AppHarness app(project, {.settings = {{"focus", answer}}});
        app.Load("AR");
        app.Frames(3);
        // With the mode refused, three frames give three lines, so the request is repeated in each
        // frame and not given up after the first refusal.
        EXPECT_EQ(app.log.Count("Failed to set focus mode (unsupported mode)."), std::string(answer) == "refuse" ? 3u : 0u);
    }
}
