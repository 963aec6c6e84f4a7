/*
 * Exercises the tracking service end to end through a real Engine: a test injects status reports,
 * steps frames and compares the transitions that probe components wrote down. Injecting only
 * queues a report; the next Step delivers it to its target, which takes the new status and calls
 * its registered callbacks with the previous and the current one. The probes append to one shared
 * list, so that list shows the order of reports as well as the order of listeners. The last two
 * tests use no fixture: one covers status names and parsing, the other the camera focus answer
 * that an engine setting selects.
 */
#include "platform/tracking/tracking.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the probes of a test, so that reports to different objects form one sequence. It
// outlives the fixture, which is why SetUp has to clear it; the engine is new for each fixture
// test.
std::vector<std::string> heard;

// Registers with the image target on its object at start, as a marker's status handler does, and
// writes each report it hears as "label:PREVIOUS>NEW".
class StatusProbe : public Component {
public:
    static void Describe(TypeBuilder<StatusProbe>& t) { t.Field(VANTREL_MEMBER(StatusProbe, label)); }
    std::string label;
    // Runs after the report has been recorded, so a hook that unregisters or throws still leaves
    // its own entry in heard.
    std::function<void()> onReport;

    void Start() override
    {
        // Null for a probe made by Listener, whose object has no image target; that probe is
        // registered by the explicit Listen call alone.
        if (auto* target = GetComponent<ImageTargetBehaviour>())
            Listen(*target);
    }
    void Listen(ImageTargetBehaviour& target)
    {
        // The probe is passed as the owner, the key under which the callback is later replaced,
        // unregistered or dropped on destruction. The lambda captures this, so it must not be
        // called once the probe is gone.
        target.RegisterOnTrackableStatusChanged(*this, [this](TrackingStatus previous, TrackingStatus current) {
            // Reads label when the report arrives, so a label set after registration is still the
            // one written.
            heard.push_back(label + ":" + TrackingStatusName(previous) + ">" + TrackingStatusName(current));
            if (onReport)
                onReport();
        });
    }
};
VANTREL_COMPONENT(StatusProbe)

class TrackingTest : public testing::Test {
protected:
    void SetUp() override { heard.clear(); }

    // A marker object with an image target and a probe listening to it.
    ImageTargetBehaviour& Marker(const std::string& name, Transform* parent = nullptr)
    {
        GameObject* o = engine->CreateGameObject(name, parent);
        auto* target = o->AddComponent<ImageTargetBehaviour>();
        target->targetName = name;
        // The probe registers in its Start, not here. Tests that count callbacks or add a Listener
        // therefore step once first, which also puts the marker's own probe ahead of later
        // listeners.
        o->AddComponent<StatusProbe>()->label = name;
        return *target;
    }
    // A probe on an object of its own, named and labelled `name`, listening to the target too.
    StatusProbe& Listener(const std::string& name, ImageTargetBehaviour& target)
    {
        auto* probe = engine->CreateGameObject(name)->AddComponent<StatusProbe>();
        probe->label = name;
        probe->Listen(target);
        return *probe;
    }
    Tracking& tracking() { return engine->tracking(); }
    // ASSERT_TRUE needs a void function; on failure it leaves this helper only, and the test body
    // continues.
    void Step() { ASSERT_TRUE(engine->Step().ok()); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    MemoryLogSink log;
};

TEST_F(TrackingTest, AReportInjectedBeforeTheFirstFrameReachesAHandlerThatRegistersAtStart)
{
    auto& target = Marker("Page12");
    ASSERT_TRUE(tracking().Inject("Page12", TrackingStatus::TRACKED, StatusInfo::INITIALIZING).ok());
    EXPECT_TRUE(heard.empty()) << "reports wait for the delivery phase";
    // One frame has to do both things in order: start the probe, which registers it, and then
    // deliver the waiting report.
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"Page12:NO_POSE>TRACKED"});
    EXPECT_EQ(target.CurrentStatus(), TrackingStatus::TRACKED);
    EXPECT_EQ(target.CurrentStatusInfo(), StatusInfo::INITIALIZING);
    EXPECT_EQ(tracking().pendingCount(), 0u);
}

TEST_F(TrackingTest, ReportsGoOutInInjectionOrderEachOneAlsoWithAnUnchangedStatus)
{
    auto& a = Marker("A");
    auto& b = Marker("B");
    Step();
    tracking().Inject(a, TrackingStatus::TRACKED);
    tracking().Inject(b, TrackingStatus::NO_POSE);
    tracking().Inject(a, TrackingStatus::TRACKED);
    tracking().Inject(a, TrackingStatus::LIMITED, StatusInfo::EXCESSIVE_MOTION);
    tracking().Inject(b, TrackingStatus::EXTENDED_TRACKED);
    Step();
    // The previous status is kept per target: B's last report starts from NO_POSE although A
    // changed in between. Repeats such as TRACKED>TRACKED are not filtered out.
    EXPECT_EQ(heard, (std::vector<std::string>{"A:NO_POSE>TRACKED", "B:NO_POSE>NO_POSE", "A:TRACKED>TRACKED",
                                               "A:TRACKED>LIMITED", "B:NO_POSE>EXTENDED_TRACKED"}));
    EXPECT_EQ(a.CurrentStatusInfo(), StatusInfo::EXCESSIVE_MOTION);
    Step();
    EXPECT_EQ(heard.size(), 5u) << "a report is delivered once";
}

TEST_F(TrackingTest, AReportForATargetThatIsNotTrackedIsDroppedWithoutACallback)
{
    struct Case {
        const char* what;
        std::function<void(ImageTargetBehaviour&)> untrack;
    };
    const Case cases[] = {
        {"tracking switched off", [](ImageTargetBehaviour& t) { t.SetEnabled(false); }},
        {"object hidden", [](ImageTargetBehaviour& t) { t.gameObject().SetActive(false); }},
        {"parent hidden", [](ImageTargetBehaviour& t) { t.transform().parent()->gameObject().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        GameObject* root = engine->CreateGameObject("Markers");
        auto& target = Marker("M", &root->transform());
        // Moves the target off its initial NO_POSE, so that the later NO_POSE report would show up
        // as a change if it were delivered.
        tracking().Inject(target, TrackingStatus::TRACKED);
        Step();
        c.untrack(target);
        ASSERT_TRUE(tracking().Inject("Markers/M", TrackingStatus::NO_POSE).ok()) << "inactive objects are found";
        Step();
        EXPECT_EQ(heard, std::vector<std::string>{"M:NO_POSE>TRACKED"});
        EXPECT_EQ(target.CurrentStatus(), TrackingStatus::TRACKED) << "a dropped report changes nothing";
        // The cases share one engine. Removing this tree and stepping lets "Markers/M" mean the
        // new object in the next round.
        engine->Destroy(root);
        Step();
    }
}

TEST_F(TrackingTest, TrackingSwitchedBackOnDeliversFromTheStatusBeforeTheDroppedReports)
{
    auto& target = Marker("M");
    tracking().Inject(target, TrackingStatus::TRACKED);
    Step();
    target.SetEnabled(false);
    tracking().Inject(target, TrackingStatus::NO_POSE);
    // This frame runs while tracking is off and uses the report up. It is not replayed after
    // switching back on, so LIMITED follows TRACKED, not NO_POSE.
    Step();
    target.SetEnabled(true);
    tracking().Inject(target, TrackingStatus::LIMITED);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"M:NO_POSE>TRACKED", "M:TRACKED>LIMITED"}));
}

TEST_F(TrackingTest, ADestroyedOwnersCallbackIsNeverCalled)
{
    auto& target = Marker("M");
    Step();
    GameObject* other = &Listener("Other", target).gameObject();
    EXPECT_EQ(target.CallbackCount(), 2u);
    engine->Destroy(other);
    tracking().Inject(target, TrackingStatus::TRACKED);
    Step(); // the destroy happens at the end of this frame, after the delivery
    tracking().Inject(target, TrackingStatus::NO_POSE);
    Step();
    // Three entries rather than four: the second report finds only the marker's own probe.
    EXPECT_EQ(heard, (std::vector<std::string>{"M:NO_POSE>TRACKED", "Other:NO_POSE>TRACKED", "M:TRACKED>NO_POSE"}));
    EXPECT_EQ(target.CallbackCount(), 1u);
}

TEST_F(TrackingTest, OwnersMayUnregisterDuringADelivery)
{
    auto& target = Marker("First");
    Step();
    auto* second = &Listener("Second", target);
    auto* first = target.GetComponent<StatusProbe>();
    // First registered earlier, so it is called first. Its hook removes Second, which is still
    // waiting for this same report, and then itself while its own callback is running.
    first->onReport = [&] {
        target.UnregisterOnTrackableStatusChanged(*second);
        target.UnregisterOnTrackableStatusChanged(*first);
    };
    tracking().Inject(target, TrackingStatus::TRACKED);
    tracking().Inject(target, TrackingStatus::NO_POSE);
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"First:NO_POSE>TRACKED"});
    EXPECT_EQ(target.CallbackCount(), 0u);
    EXPECT_EQ(target.CurrentStatus(), TrackingStatus::NO_POSE) << "the target still takes its reports";
}

TEST_F(TrackingTest, RegisteringAgainReplacesTheOwnersCallback)
{
    auto& target = Marker("M");
    Step();
    auto* probe = target.GetComponent<StatusProbe>();
    // Start has already registered this probe. Were the second registration added instead of
    // replacing the first, the count would be 2 and the report would be heard twice.
    probe->Listen(target);
    EXPECT_EQ(target.CallbackCount(), 1u);
    tracking().Inject(target, TrackingStatus::DETECTED);
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"M:NO_POSE>DETECTED"});
}

TEST_F(TrackingTest, AFailingCallbackIsLoggedAndTheOthersStillHearTheReport)
{
    auto& target = Marker("M");
    Step();
    Listener("Other", target);
    // Throws in the callback that runs first, so Other's entry proves that delivery went on; Step
    // must still succeed.
    target.GetComponent<StatusProbe>()->onReport = [] { throw std::runtime_error("handler broke"); };
    tracking().Inject(target, TrackingStatus::TRACKED);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"M:NO_POSE>TRACKED", "Other:NO_POSE>TRACKED"}));
    EXPECT_EQ(log.Count("handler broke"), 1u);
}

TEST_F(TrackingTest, InjectingByPathNamesWhatIsMissing)
{
    engine->CreateGameObject("Plain");
    auto noObject = tracking().Inject("Nowhere/M", TrackingStatus::TRACKED);
    ASSERT_FALSE(noObject.ok());
    EXPECT_NE(noObject.error().message.find("Nowhere/M"), std::string::npos);
    auto noTarget = tracking().Inject("Plain", TrackingStatus::TRACKED);
    ASSERT_FALSE(noTarget.ok());
    EXPECT_NE(noTarget.error().message.find("ImageTargetBehaviour"), std::string::npos);
    // Both failures come back from the call itself and queue nothing for a later frame.
    EXPECT_EQ(tracking().pendingCount(), 0u);
}

TEST(TrackingNames, StatusesAndInfosHaveTheirLogNamesAndParseBack)
{
    const std::pair<TrackingStatus, const char*> statuses[] = {
        {TrackingStatus::NO_POSE, "NO_POSE"},   {TrackingStatus::LIMITED, "LIMITED"},
        {TrackingStatus::DETECTED, "DETECTED"}, {TrackingStatus::TRACKED, "TRACKED"},
        {TrackingStatus::EXTENDED_TRACKED, "EXTENDED_TRACKED"},
    };
    for (auto [status, name] : statuses) {
        EXPECT_EQ(TrackingStatusName(status), name);
        EXPECT_EQ(ParseTrackingStatus(name), status);
    }
    // Parsing ignores case and also takes a status by number, but only within the known range: "2"
    // is DETECTED, "5" gives no value.
    EXPECT_EQ(ParseTrackingStatus("extended_tracked"), TrackingStatus::EXTENDED_TRACKED);
    EXPECT_EQ(ParseTrackingStatus("2"), TrackingStatus::DETECTED);
    EXPECT_EQ(ParseTrackingStatus("5"), std::nullopt);
    EXPECT_EQ(ParseTrackingStatus("found"), std::nullopt);

    EXPECT_EQ(StatusInfoName(StatusInfo::NORMAL), "NORMAL");
    EXPECT_EQ(StatusInfoName(StatusInfo::RELOCALIZING), "RELOCALIZING");
    // Unlike a status, an info number without a name is kept: 42 prints as "42" and parses back to
    // 42. Only an unknown word is rejected.
    EXPECT_EQ(StatusInfoName(42), "42");
    EXPECT_EQ(ParseStatusInfo("excessive_motion"), StatusInfo::EXCESSIVE_MOTION);
    EXPECT_EQ(ParseStatusInfo("42"), 42);
    EXPECT_EQ(ParseStatusInfo("blurry"), std::nullopt);
}

TEST(CameraFocus, TheFocusRequestIsAnsweredByTheRunSetting)
{
    struct Case {
        const char* setting; // none: no setting
        bool accepted;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"ok", true}, Case{"refuse", false}}) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        EngineOptions options;
        if (c.setting)
            options.settings["focus"] = c.setting;
        // Built inside the loop, so each case has its own setting and its request count starts at
        // zero. The static CameraDevice calls take their answer from this engine.
        Engine engine(options);
        EXPECT_EQ(CameraDevice::SetFocusMode(FocusMode::ContinuousAuto), c.accepted);
        EXPECT_EQ(CameraDevice::SetFocusMode(FocusMode::ContinuousAuto), c.accepted) << "asked again, the same answer";
        // Requests are recorded whether accepted or refused.
        EXPECT_EQ(engine.tracking().focusRequests().size(), 2u);
    }
}

} // namespace
