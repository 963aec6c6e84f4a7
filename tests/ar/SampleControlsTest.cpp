// No control of a sample content is covered by the AR screen's hub: in the AR scene of each volume,
// with each content shown on its marker and locked on screen, every button and toggle of the content
// is pressed at its centre through the UI's hit test (paging the calendar through its months), each
// shown control of the hub takes a tap, and after every press no control of the content lies under
// one of the hub.
#include "ar/ObjectManagerVDO.hpp"
#include "content/LoadFile.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/tracking/tracking.hpp"
#include "platform/ui/ui.hpp"

#include "../support/SampleFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace vantrel;
namespace fs = std::filesystem;

namespace {

using testing_support::kSampleWatchdog;

// A volume of the sample as the volume menu opens it: its content folder, its entry in the menu
// (which opens its AR scene) and the markers of that scene.
struct SampleVolume {
    std::string subject;
    std::string folder;
    std::string menuEntry;
    std::vector<std::string> markers;
};

std::ostream& operator<<(std::ostream& out, const SampleVolume& volume) { return out << volume.folder; }

const SampleVolume kVolumes[] = {
    {"Math_M1", "AR_M1_1", "ม1เล่ม1",
     {"MarkerCube", "MarkerClock", "MarkerCalendar", "MarkerGroups", "MarkerCubeQuiz", "MarkerDayCalendar",
      "MarkerShapes", "MarkerNet"}},
    {"Math_M1", "AR_M1_2", "ม1เล่ม2",
     {"MarkerNumbers", "MarkerShapes", "MarkerViewers", "MarkerSequence", "MarkerFormula", "MarkerStepper"}},
    {"Math_M2", "AR_M2_1", "ม2เล่ม1", {"MarkerPrism", "MarkerBMI", "MarkerDice", "MarkerRandom"}},
    {"Math_M2", "AR_M2_2", "ม2เล่ม2", {"MarkerSticks", "MarkerSudoku", "MarkerTiles", "MarkerRect"}},
    {"Math_M3", "AR_M3_1", "ม3เล่ม1", {"MarkerTapGame", "MarkerPathGame", "MarkerSticks", "MarkerSquare"}},
    {"Math_M3", "AR_M3_2", "ม3เล่ม2", {"MarkerPaint"}},
};

class SampleControls : public testing_support::SampleTest<testing::TestWithParam<SampleVolume>> {
protected:
    void SetUp() override
    {
        const SampleVolume& volume = GetParam();
        StartOn(fs::path(volume.subject) / volume.folder, testing_support::NoServers());
        // The scene opens as the volume menu's play button opens it, on the downloaded volume.
        ASSERT_NO_FATAL_FAILURE(PlayFromVolumeMenu(volume.menuEntry, volume.folder));
    }

    // The active, interactable buttons and toggles at and below `object`, in tree order.
    static void Controls(GameObject& object, std::vector<GameObject*>& out)
    {
        if (!object.activeInHierarchy())
            return;
        auto* button = object.GetComponent<Button>();
        auto* toggle = object.GetComponent<Toggle>();
        if ((button && button->IsInteractable()) || (toggle && toggle->IsInteractable()))
            out.push_back(&object);
        for (const auto& child : object.children())
            Controls(*child, out);
    }

    // The hub's controls a pupil should reach now. The full-screen video canvas covers the hub while
    // it is enabled, and then only its own controls show.
    std::vector<GameObject*> HubControls() const
    {
        std::vector<GameObject*> controls;
        GameObject* full = Object("canvasFull");
        const bool fullScreen = full && full->GetComponent<Canvas>()->enabled();
        for (const char* root : {"SystemLock", "CanvasTop", "LikeCanvas", "LockStage"})
            if (GameObject* object = Object(root); object && !fullScreen)
                Controls(*object, controls);
        if (fullScreen)
            Controls(*full, controls);
        return controls;
    }

    // The content's controls on screen-space canvases (those of a canvas placed in the world are
    // not reached by the pointer).
    std::vector<GameObject*> ContentControls(const std::string& marker) const
    {
        std::vector<GameObject*> controls, onScreen;
        Controls(*Object(marker), controls);
        for (GameObject* control : controls)
            if (UiScreenRect(*control))
                onScreen.push_back(control);
        return onScreen;
    }

    // Where a finger taps the control, or a failure naming what takes the tap instead.
    testing::AssertionResult Reachable(GameObject& control, Vec2* centre = nullptr, GameObject** cover = nullptr) const
    {
        auto rect = UiScreenRect(control);
        if (!rect)
            return testing::AssertionFailure() << control.Path() << " is not on a screen-space canvas";
        Vec2 at{rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
        GameObject* hit = UiRaycast(at);
        if (cover)
            *cover = hit;
        if (FindEventHandler<PointerClickHandler>(hit) != &control)
            return testing::AssertionFailure() << control.Path() << " at (" << at.x << ", " << at.y << ") is covered by "
                                               << (hit ? hit->Path() : std::string("nothing that takes the pointer"));
        if (centre)
            *centre = at;
        return testing::AssertionSuccess();
    }

    // No shown control of the content is covered by the hub, and every shown control of the hub
    // takes a tap.
    void ExpectNothingCoveredByTheHub(const std::string& marker, const std::string& when) const
    {
        for (GameObject* control : HubControls())
            EXPECT_TRUE(Reachable(*control)) << when;
        for (GameObject* control : ContentControls(marker)) {
            GameObject* cover = nullptr;
            auto reached = Reachable(*control, nullptr, &cover);
            const bool byContent = cover && cover->Path().starts_with(marker + "/");
            EXPECT_TRUE(reached || byContent) << reached.message() << " (" << when << ")";
        }
    }

    // Taps every control of the content that takes a tap, round after round, as long as a round
    // reaches one not reached before: a layer that covers others on purpose (a choice to make
    // first) is pressed away and what it covered is reached then.
    void PressEverything(const std::string& marker, std::set<std::string>& seen, std::set<std::string>& reached)
    {
        for (int round = 0; round < 20; ++round) {
            bool more = false;
            std::vector<Ref<GameObject>> controls;
            for (GameObject* control : ContentControls(marker)) {
                seen.insert(control->Path());
                controls.emplace_back(control);
            }
            for (const Ref<GameObject>& control : controls) {
                GameObject* object = control.Get();
                if (!object || !object->activeInHierarchy() || reached.contains(object->Path()) || !Reachable(*object))
                    continue;
                reached.insert(object->Path());
                more = true;
                Tap(*object);
                ExpectNothingCoveredByTheHub(marker, "after pressing " + object->Path());
            }
            if (!more)
                return;
        }
    }

    // A tap at the control's centre, down and up in the next frame, as the runner's press makes it.
    void Tap(GameObject& control)
    {
        Vec2 centre;
        ASSERT_TRUE(Reachable(control, &centre));
        engine->input().QueueMouse(0, true, centre);
        engine->input().QueueMouse(0, false, centre);
        Step();
    }

    void Show(const std::string& marker)
    {
        ASSERT_TRUE(engine->tracking().Inject(marker, TrackingStatus::TRACKED).ok());
        Step();
        auto* manager = Object(marker)->GetComponent<ObjectManagerVDO>();
        for (int i = 0; i < kSampleWatchdog && !manager->isHasContent; ++i)
            Step();
        ASSERT_TRUE(manager->isHasContent) << marker;
        Step();
    }
};

} // namespace

TEST_P(SampleControls, EveryControlOfEverySampleContentTakesATapAtItsCentre)
{
    for (const std::string& marker : GetParam().markers) {
        SCOPED_TRACE(marker);
        Show(marker);
        ExpectNothingCoveredByTheHub(marker, "shown on its marker");
        std::set<std::string> seen, reached;
        PressEverything(marker, seen, reached);

        // A content that pages (the calendar) shows other controls on each page.
        for (int page = 0; page < 12; ++page) {
            auto controls = ContentControls(marker);
            auto next = std::find_if(controls.begin(), controls.end(), [](GameObject* c) { return c->name == "Next"; });
            if (next == controls.end())
                break;
            Tap(**next);
            PressEverything(marker, seen, reached);
        }
        // A layer of the content may cover its own controls on purpose (the quiz's question choice
        // comes first, and a view leaves some cells disabled), so not every control seen is tapped;
        // what the hub covers never is, as checked after every tap.
        EXPECT_EQ(seen.empty(), reached.empty());
        if (marker == "MarkerDayCalendar") {
            for (int day = 1; day <= 31; ++day) {
                EXPECT_TRUE(reached.contains(marker + "/onMarker/M1_1_DayCalendar (Clone)/Pages/March/Cells/" +
                                             std::to_string(day)))
                    << day;
            }
        }

        // Lost while shown, the content locks on screen with the hub's controls around it.
        ASSERT_TRUE(engine->tracking().Inject(marker, TrackingStatus::NO_POSE).ok());
        Step();
        Step();
        ExpectNothingCoveredByTheHub(marker, "locked");
        for (GameObject* control : HubControls())
            if (control->name == "Close") {
                Tap(*control);
                break;
            }
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, SampleControls, testing::ValuesIn(kVolumes),
                         [](const testing::TestParamInfo<SampleVolume>& info) { return info.param.folder; });
