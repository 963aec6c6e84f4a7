// The media-group manager on a content placed in an AR scene: its awake, idle and click groups, the
// guards of its transport, the play at the end of the frame and the hub's buttons that follow it.
#include "../ar/ArScene.hpp"

#include "media/VDOManager.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ar_testing;
using vantrel::InteractiveState;
using vantrel::MediaControlState;
using vantrel::VDOManager;

// Records what the hub asks of the manager that is present before the media-group content.
class PresentRecorder : public vantrel::MultimediaManager {
public:
    // Tells the type description that this is a MultimediaManager, the type through which the hub
    // handles it.
    static void Describe(engine::TypeBuilder<PresentRecorder>& t) { t.Base<vantrel::MultimediaManager>(); }
    std::vector<std::string> calls;
    void Play() override { calls.push_back("Play"); }
    void Stop() override { calls.push_back("Stop"); }
    // The argument is dropped, as the tests only ask whether this manager was touched at all.
    void Reset(bool) override { calls.push_back("Reset"); }
};
// Registers the type so that a marker's content can name "PresentRecorder" as a component.
VANTREL_COMPONENT(PresentRecorder)

struct GroupsSpec {
    // The three flags become "isInteractive", "isIdleAnimateState" and the content's "active". By
    // default the manager is shown, not interactive and without an idle group.
    bool interactive = false;
    bool idle = false;
    bool shown = true;
};

// References in the scene text are full paths from the root, so this must match the marker and
// content names given in Start: marker "V" and content "Groups".
const std::string kRoot = "MarkerV/OnMarker/Groups";

// The video is read straight from the source tree, unlike the sound, which Start copies into the
// project.
std::string ColoursVideo() { return (fs::path(VANTREL_SOURCE_DIR) / "tests/data/video/colours.mp4").string(); }

std::string Player(const std::string& name)
{
    // With "autoOpen" false a player stays closed until the manager opens it. That lets a test see
    // which groups' videos were touched.
    return R"({"name": ")" + name + R"(", "components": [{"type": "MediaPlayer", "videoLocation": 0, "videoPath": ")" +
           ColoursVideo() + R"(", "autoOpen": false}]})";
}

// The awake group animates "Intro" (1 s, its end raises EndAnimation), plays a video and a sound;
// the idle group loops "Idle" with a video of its own; the click group plays "Click" (1 s, ending
// as Intro does) with its video.
std::string GroupsContent(const GroupsSpec& s)
{
    const std::string r = kRoot + "/";
    auto flag = [](bool b) { return b ? "true" : "false"; };
    // The flags are inserted as bare true and false, without quotes, to stay JSON booleans. All
    // three groups animate the same Model, each with its own clip, while each has a player of its
    // own. Only the awake group has a sound.
    return R"({"name": "Groups", "active": )" + std::string(flag(s.shown)) + R"(, "components": [{"type": "VDOManager",
        "isControlWithUI": true, "isInteractive": )" + flag(s.interactive) + R"(, "isIdleAnimateState": )" +
           flag(s.idle) + R"(, "areaClick": ")" + r + R"(Area",
        "awakeMediaContents": {"isAnimate": true, "mediaAnimateObjects": [{"animationObjects": ")" + r +
           R"(Model", "animationName": "Intro"}],
            "isVDO": true, "mediaVdoObjects": [{"vdoObjects": ")" + r + R"(AwakeMovie"}],
            "isSound": true, "audioObjects": [{"audioObjects": ")" + r + R"(Sound", "audioName": "assets/chime.ogg"}]},
        "idleMediaContents": {"isAnimate": true, "mediaAnimateObjects": [{"animationObjects": ")" + r +
           R"(Model", "animationName": "Idle"}],
            "isVDO": true, "mediaVdoObjects": [{"vdoObjects": ")" + r + R"(IdleMovie"}]},
        "clickMediaContents": {"isAnimate": true, "mediaAnimateObjects": [{"animationObjects": ")" + r +
           R"(Model", "animationName": "Click"}],
            "isVDO": true, "mediaVdoObjects": [{"vdoObjects": ")" + r + R"(ClickMovie"}], "referType": 1}}],
      "children": [
        {"name": "Model", "components": [
            {"type": "Animation", "playAutomatically": false,
             "clips": ["assets/anim/Intro.anim", "assets/anim/Idle.anim", "assets/anim/Click.anim"]},
            {"type": "ReferAnimationSending", "vdoManager": ")" + kRoot + R"("}]},
        )" + Player("AwakeMovie") + "," + Player("IdleMovie") + "," + Player("ClickMovie") + R"(,
        {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "Area"}]})";
}

class VDOManagerTest : public testing::Test {
protected:
    // Writes the clips and the sound into the project, adds the markers and only then starts the
    // scene, whose content refers to these files. The second marker is added only when its content
    // text is given.
    void Start(const GroupsSpec& spec, const std::string& otherMarkers = "")
    {
        // The event at second 1 lies at the clip's end. It calls EndAnimation on the relay beside
        // the Animation, which passes it on to the manager; this is how the groups change without
        // a direct call.
        ar().project.File("assets/anim/Intro.anim", R"({"length": 1, "events": [{"time": 1, "operation": "EndAnimation"}]})");
        // Loops and has no event, so the idle state does not end by itself.
        ar().project.File("assets/anim/Idle.anim", R"({"length": 2, "wrapMode": "loop"})");
        ar().project.File("assets/anim/Click.anim", R"({"length": 1, "events": [{"time": 1, "operation": "EndAnimation"}]})");
        fs::copy_file(fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio/chime.ogg", ar().project.root / "assets/chime.ogg");
        // This marker names its manager explicitly through "vdoManager"; the one added below names
        // only its content.
        ar().Marker({"V", "Groups",
                   R"("isVDO": true, "isHasContent": true, "content": ")" + kRoot + R"(", "vdoManager": ")" + kRoot + R"(")",
                   GroupsContent(spec)});
        if (!otherMarkers.empty())
            ar().Marker({"P", "Present", R"("isVDO": true, "isHasContent": true, "content": "MarkerP/OnMarker/Present")",
                       otherMarkers});
        ar().Start();
    }

    VDOManager& Groups() { return *ar().Object(kRoot).GetComponent<VDOManager>(); }
    engine::MediaPlayer& Movie(const std::string& name)
    {
        return *ar().Object(kRoot + "/" + name).GetComponent<engine::MediaPlayer>();
    }
    engine::AudioSource& Sound() { return *ar().Object(kRoot + "/Sound").GetComponent<engine::AudioSource>(); }
    engine::AnimationState& Clip(const std::string& name)
    {
        return *ar().Object(kRoot + "/Model").GetComponent<engine::Animation>()->GetState(name);
    }
    // Reads the member by name and gets its text, such as "awakeMediaContents", or "none" before
    // the manager has started.
    std::string Group() { return *engine::ReadMember(Groups(), "currentMediaContents"); }
    // Counts whole lines that equal the text, so "Play" does not count "Start Play". The first is
    // logged when a play is carried out, the second when it is asked for.
    size_t Lines(const std::string& text)
    {
        auto texts = ar().harness->log.Texts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }
    void Frames(int n) { ar().harness->Frames(n); }
    // A failed assertion here leaves only this helper; the calling test goes on with its next
    // line.
    void Seconds(double s) { ASSERT_TRUE(ar().harness->engine->RunFor(s).ok()); }
    bool PauseShown() { return ar().Shown("Canvas/Pause"); }
    bool PlayShown() { return ar().Shown("Canvas/Play"); }

    ArScene& ar() { return *scene_; }
    // A scene of its own for each case of a table.
    void Fresh()
    {
        // The old scene is destroyed before the new one is built. Assigning the new one directly
        // would have both alive for a moment, and the old one's teardown would come after the new
        // one's setup.
        scene_.reset();
        scene_ = std::make_unique<ArScene>();
    }

    // Built with the fixture, so tests with a single case can call Start without Fresh.
    std::unique_ptr<ArScene> scene_ = std::make_unique<ArScene>();
};

TEST_F(VDOManagerTest, the_start_step_plays_the_awake_group_at_the_end_of_the_first_frame)
{
    Start({});
    EXPECT_EQ(Lines("Awake"), 1u);
    // Asking for a play and carrying it out are two steps: this line marks the request, the next
    // one the play at the end of the frame.
    EXPECT_EQ(Lines("Start Play"), 1u);
    EXPECT_EQ(Lines("Play"), 1u);
    EXPECT_EQ(Groups().controlState, MediaControlState::Play);
    EXPECT_EQ(Group(), "awakeMediaContents");
    EXPECT_EQ(Groups().currentAnimationName, "Intro");
    EXPECT_EQ(vantrel::SystemLock::vdoManagerNow.Get(), &Groups());
    EXPECT_TRUE(Sound().isPlaying());
    ASSERT_TRUE(Sound().clip);
    EXPECT_EQ(Sound().clip->name, "chime");
    EXPECT_TRUE(Clip("Intro").enabled());
    EXPECT_FLOAT_EQ(Clip("Intro").speed, 1);
    EXPECT_TRUE(PauseShown());
    EXPECT_FALSE(PlayShown());
    // The player reports Playing one frame later than the manager does, so its state is checked
    // only after this frame.
    Frames(1);
    EXPECT_EQ(Movie("AwakeMovie").state(), engine::MediaPlayerState::Playing);
    // A manager that is not interactive leaves the other groups' videos closed.
    EXPECT_EQ(Movie("IdleMovie").state(), engine::MediaPlayerState::Closed);
    EXPECT_EQ(Movie("ClickMovie").state(), engine::MediaPlayerState::Closed);
}

TEST_F(VDOManagerTest, a_show_calls_play_twice_in_one_frame_and_plays_once_at_its_end)
{
    Start({});
    ar().Lost("V");
    ASSERT_FALSE(ar().Shown(kRoot));
    ar().harness->log.Clear();
    // Taken after the content was hidden, so only what the new show does to the sound is counted.
    const size_t soundCalls = Sound().calls().size();
    ar().Found("V");
    // Two requests arrive but only one play follows, and the sound gets exactly one further call.
    // Doing the work per request would start the sound twice.
    EXPECT_EQ(Lines("Start Play"), 2u);
    EXPECT_EQ(Lines("Play"), 1u);
    ASSERT_EQ(Sound().calls().size(), soundCalls + 1);
    EXPECT_EQ(Sound().calls().back().operation, "Play");
    EXPECT_EQ(Groups().controlState, MediaControlState::Play);
}

TEST_F(VDOManagerTest, an_operation_in_the_state_it_would_reach_does_nothing_not_even_to_the_buttons)
{
    // The first function brings the manager into a state, the second asks for that same state
    // again. Lambdas without captures convert to these plain function pointers.
    struct Case {
        const char* name;
        void (*reach)(VDOManager&);
        void (*again)(VDOManager&);
    };
    const Case cases[] = {
        {"Play while playing", [](VDOManager&) {}, [](VDOManager& m) { m.Play(); }},
        {"Stop while paused", [](VDOManager& m) { m.Stop(); }, [](VDOManager& m) { m.Stop(); }},
        {"Reset while stopped", [](VDOManager& m) { m.Reset(false); }, [](VDOManager& m) { m.Reset(false); }},
    };
    for (const Case& c : cases) {
        Fresh();
        Start({});
        c.reach(Groups());
        // Lets the first operation finish, including anything left for the end of the frame,
        // before the state is recorded.
        Frames(1);
        const MediaControlState reached = Groups().controlState;
        // All buttons are hidden by hand. If the repeated operation refreshed them, one would show
        // again, even though the refresh would fit the state.
        for (const char* button : {"Canvas/Play", "Canvas/Pause", "Canvas/Stop"})
            ar().Object(button).SetActive(false);
        ar().harness->log.Clear();
        const size_t soundCalls = Sound().calls().size();
        const double movieTime = Movie("AwakeMovie").time();
        c.again(Groups());
        Frames(1);
        // The sum must be zero, so neither a request nor a delayed play was logged by the repeated
        // operation.
        EXPECT_EQ(Lines("Start Play") + Lines("Start Stop") + Lines("Start Reset") + Lines("Play"), 0u) << c.name;
        EXPECT_EQ(Groups().controlState, reached) << c.name;
        EXPECT_EQ(Sound().calls().size(), soundCalls) << c.name;
        for (const char* button : {"Canvas/Play", "Canvas/Pause", "Canvas/Stop"})
            EXPECT_FALSE(ar().Shown(button)) << c.name << ": " << button;
        // While playing, the video moves on by itself during the frame, so its time can be
        // compared only in the paused and stopped cases.
        if (reached != MediaControlState::Play) {
            EXPECT_DOUBLE_EQ(Movie("AwakeMovie").time(), movieTime) << c.name;
        }
    }
}

TEST_F(VDOManagerTest, the_hubs_transport_buttons_pause_resume_and_rewind_the_group_and_follow_it)
{
    Start({});
    // Half of Intro's one second, so its end event does not interfere.
    Seconds(0.5);
    auto& hub = ar().Hub();
    hub.PauseButtonClicked();
    EXPECT_EQ(Lines("Start Stop"), 1u);
    EXPECT_EQ(Groups().controlState, MediaControlState::Pause);
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(PauseShown());
    EXPECT_FALSE(Movie("AwakeMovie").IsPlaying());
    EXPECT_FALSE(Sound().isPlaying());
    // The animation is paused by setting its speed to 0, which keeps its time; resuming sets it
    // back to 1.
    EXPECT_FLOAT_EQ(Clip("Intro").speed, 0);
    const float pausedAt = Sound().time();
    const double movieAt = Movie("AwakeMovie").time();
    Seconds(0.2);
    // Time has passed but the sound's position has not, so it is truly held and not just reported
    // as paused.
    EXPECT_FLOAT_EQ(Sound().time(), pausedAt);

    hub.PlayButtonClicked();
    EXPECT_EQ(Groups().controlState, MediaControlState::Pause) << "the play waits for the end of the frame";
    Frames(1);
    // The log is not cleared in this test: one request comes from the start, the second from the
    // button.
    EXPECT_EQ(Lines("Start Play"), 2u);
    EXPECT_EQ(Groups().controlState, MediaControlState::Play);
    EXPECT_TRUE(PauseShown());
    // Every medium goes on from where it was paused, the sound too.
    EXPECT_GE(Sound().time(), pausedAt);
    // The sound is resumed with UnPause; a new Play would not be told apart by isPlaying alone.
    EXPECT_EQ(Sound().calls().back().operation, "UnPause");
    EXPECT_GE(Movie("AwakeMovie").time(), movieAt);
    EXPECT_FLOAT_EQ(Clip("Intro").speed, 1);

    hub.StopButtonClicked();
    EXPECT_EQ(Lines("Start Reset"), 1u);
    EXPECT_EQ(Groups().controlState, MediaControlState::Stop);
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(PauseShown());
    EXPECT_FALSE(Movie("AwakeMovie").IsPlaying());
    // Unlike the pause above, stopping also rewinds the video and the sound to 0.
    EXPECT_DOUBLE_EQ(Movie("AwakeMovie").time(), 0);
    EXPECT_FALSE(Sound().isPlaying());
    EXPECT_FLOAT_EQ(Sound().time(), 0);
    // The rewind puts the animation a tenth of a second in, not at its start.
    EXPECT_NEAR(Clip("Intro").time(), 0.1, 1e-9);
    // The animation is set to its rewound position and held there, not played on from it.
    EXPECT_FLOAT_EQ(Clip("Intro").speed, 0);
}

TEST_F(VDOManagerTest, reset_keeping_the_animations_stops_videos_and_sounds_only)
{
    Start({});
    Seconds(0.5);
    const double animationAt = Clip("Intro").time();
    // True leaves the animation alone, while videos and sounds stop and rewind. The state becomes
    // Stop even though Intro still runs at speed 1. The animation relay's StopPlay makes this same
    // call.
    Groups().Reset(true);
    EXPECT_EQ(Groups().controlState, MediaControlState::Stop);
    EXPECT_DOUBLE_EQ(Movie("AwakeMovie").time(), 0);
    EXPECT_FALSE(Sound().isPlaying());
    EXPECT_DOUBLE_EQ(Clip("Intro").time(), animationAt);
    EXPECT_FLOAT_EQ(Clip("Intro").speed, 1);
}

TEST_F(VDOManagerTest, a_pause_or_stop_after_play_in_the_same_frame_is_followed_by_the_play_at_its_end)
{
    // The state set up first must differ from both later operations, or the manager would ignore
    // one of them. For "pause" it is Stop: Play is accepted, and Stop() still acts because the
    // state is not Pause yet. The "stop" case is the mirror image, starting from Pause.
    struct Case {
        const char* name;
        void (*before)(VDOManager&);
        void (*after)(VDOManager&);
        const char* afterLine;
    };
    const Case cases[] = {
        {"pause", [](VDOManager& m) { m.Reset(false); }, [](VDOManager& m) { m.Stop(); }, "Start Stop"},
        {"stop", [](VDOManager& m) { m.Stop(); }, [](VDOManager& m) { m.Reset(false); }, "Start Reset"},
    };
    for (const Case& c : cases) {
        Fresh();
        Start({});
        c.before(Groups());
        Frames(1);
        ar().harness->log.Clear();
        // Only requested here; the state does not change before the end of the frame, so the
        // operation after it still meets the old state.
        Groups().Play();
        c.after(Groups());
        EXPECT_EQ(Lines(c.afterLine), 1u) << c.name;
        // Right after the second operation the sound is silent, but the request was not withdrawn:
        // the next frame plays the group all the same.
        EXPECT_FALSE(Sound().isPlaying()) << c.name;
        Frames(1);
        EXPECT_EQ(Lines("Play"), 1u) << c.name;
        EXPECT_EQ(Groups().controlState, MediaControlState::Play) << c.name;
        EXPECT_TRUE(Sound().isPlaying()) << c.name;
        EXPECT_TRUE(PauseShown()) << c.name;
    }
}

TEST_F(VDOManagerTest, the_end_of_the_awake_animation_moves_an_interactive_manager_to_idle)
{
    // The rows differ only in the two flags. Without interaction the end event changes nothing.
    // With it the state becomes Idle: without an idle group the awake group stays selected and
    // paused, and with one the idle group is selected and played, so the control state is Play
    // again.
    struct Case {
        const char* name;
        GroupsSpec spec;
        InteractiveState state;
        MediaControlState control;
        const char* group;
    };
    const Case cases[] = {
        {"not interactive", {.interactive = false}, InteractiveState::Awake, MediaControlState::Play, "awakeMediaContents"},
        {"no idle group", {.interactive = true}, InteractiveState::Idle, MediaControlState::Pause, "awakeMediaContents"},
        {"idle group", {.interactive = true, .idle = true}, InteractiveState::Idle, MediaControlState::Play,
         "idleMediaContents"},
    };
    for (const Case& c : cases) {
        Fresh();
        Start(c.spec);
        // Goes just past Intro's end event at 1 s.
        Seconds(1.1);
        EXPECT_EQ(Groups().state, c.state) << c.name;
        EXPECT_EQ(Groups().controlState, c.control) << c.name;
        EXPECT_EQ(Group(), c.group) << c.name;
        if (c.state == InteractiveState::Idle) {
            // Also in the last row, where the state ends as Play: the awake group is paused first
            // and the idle group played afterwards.
            EXPECT_EQ(Lines("Start Stop"), 1u) << c.name;
            // The awake group is only paused where it ended.
            EXPECT_GT(Movie("AwakeMovie").time(), 0.5) << c.name;
            EXPECT_FALSE(Movie("AwakeMovie").IsPlaying()) << c.name;
        } else {
            EXPECT_EQ(Lines("Start Stop"), 0u) << c.name;
        }
    }
    // The idle group plays its own animation and video; a later animation end in Idle is ignored.
    EXPECT_TRUE(Clip("Idle").enabled());
    // The checks after the loop look at the scene of the last row, so the row with the idle group
    // must stay last.
    EXPECT_EQ(Groups().currentAnimationName, "Idle");
    Frames(1);
    EXPECT_TRUE(Movie("IdleMovie").IsPlaying());
    Groups().EndAnimation();
    // The count stays at the one pause from the awake group's end, which shows that the further
    // call did nothing.
    EXPECT_EQ(Lines("Start Stop"), 1u);
    EXPECT_EQ(Groups().state, InteractiveState::Idle);
}

TEST_F(VDOManagerTest, taps_play_the_click_group_from_its_start_and_its_end_returns_to_idle)
{
    Start({.interactive = true, .idle = true});
    Seconds(1.1);
    ASSERT_EQ(Groups().state, InteractiveState::Idle);
    // State and group change at once, but the click group plays only at the end of the frame. That
    // is why frames are run before the video is checked.
    Groups().ClickedNow();
    EXPECT_EQ(Groups().state, InteractiveState::Active);
    EXPECT_EQ(Group(), "clickMediaContents");
    Frames(2);
    EXPECT_TRUE(Movie("ClickMovie").IsPlaying());
    EXPECT_TRUE(Clip("Click").enabled());
    EXPECT_TRUE(Groups().MediaIsPlay());
    Seconds(0.5);
    // A tap while active plays the click group again from its start.
    Groups().ClickedNow();
    // The rewind happens within the tap itself. The video had run for about half a second, so
    // after two more frames a time below 0.1 can only come from a restart.
    EXPECT_DOUBLE_EQ(Movie("ClickMovie").time(), 0);
    Frames(2);
    EXPECT_LT(Movie("ClickMovie").time(), 0.1);
    EXPECT_EQ(Groups().state, InteractiveState::Active);
    // Passes the one second of Click, whose end event brings the manager back to Idle and its own
    // group.
    Seconds(1.1);
    EXPECT_EQ(Groups().state, InteractiveState::Idle);
    EXPECT_EQ(Group(), "idleMediaContents");
    // Back to standby: the awake group is selected and nothing plays or stops.
    const size_t soundCalls = Sound().calls().size();
    Groups().ResetToStandby();
    EXPECT_EQ(Groups().state, InteractiveState::Awake);
    EXPECT_EQ(Group(), "awakeMediaContents");
    // The control state is set to Stop without any call to the sound.
    EXPECT_EQ(Groups().controlState, MediaControlState::Stop);
    EXPECT_EQ(Sound().calls().size(), soundCalls);
}

TEST_F(VDOManagerTest, a_manager_not_yet_started_ignores_everything_but_set_movie_and_presses_no_other_managers_button)
{
    // The content is inactive, so the manager's start step has not run and no group is selected.
    // The second marker carries a manager that records whatever reaches it.
    Start({.shown = false}, R"({"name": "Present", "components": [{"type": "PresentRecorder"}]})");
    auto* other = ar().Object("MarkerP/OnMarker/Present").GetComponent<PresentRecorder>();
    // Makes the other manager the one the hub's buttons act on. If the manager under test pressed
    // such a button, the recorder would show a call.
    ar().Hub().SetPresentVDO(other, true);
    // Drops whatever becoming present has called, so that later entries can only come from the
    // operations under test.
    other->calls.clear();
    VDOManager& groups = Groups();
    ASSERT_EQ(Group(), "none");
    // Called directly, in a state where each must be ignored: no log line, no group selected and
    // nothing passed on to the other manager.
    groups.Reset(false);
    groups.Stop();
    groups.Play();
    groups.ResetToStandby();
    groups.EndAnimation();
    groups.ClickedNow();
    EXPECT_TRUE(other->calls.empty());
    EXPECT_EQ(Lines("Start Reset") + Lines("Start Stop") + Lines("Start Play"), 0u);
    EXPECT_EQ(Group(), "none");

    // The marker's show resets the manager first: the other content's manager is left alone; the
    // content then starts in the next frame and plays its awake group.
    ar().Found("V");
    EXPECT_TRUE(other->calls.empty());
    // It is already the present manager here, a frame before its start step has selected a group.
    EXPECT_EQ(vantrel::SystemLock::vdoManagerNow.Get(), &groups);
    Frames(1);
    EXPECT_EQ(Lines("Awake"), 1u);
    EXPECT_EQ(Group(), "awakeMediaContents");
    EXPECT_EQ(groups.controlState, MediaControlState::Play);
    EXPECT_TRUE(Sound().isPlaying());
    EXPECT_TRUE(other->calls.empty());
}

} // namespace
