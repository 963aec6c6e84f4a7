/*
 * Checks how sound files become clips and how an AudioSource plays them on the engine's clock,
 * without listening to any output. Clips are read from files, from bytes in memory or through a
 * scene, and broken input must give an error instead of a clip. The playback tests share a fixture
 * that puts a half-second clip on a source; they call the source, run a number of frames and read
 * back its position, its playing state and its record of calls. Time passes only when frames run,
 * so the expected positions follow from counting frames.
 */
#include "platform/media/audio.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

namespace fs = std::filesystem;

fs::path DataFile(const std::string& name) { return fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio" / name; }

// The string carries raw sound data that may contain zero bytes, so its size marks the end and not
// a terminator.
std::string ReadBytes(const fs::path& file) { return testing_support::ReadText(file); }

// A half-second clip on a source, with a frame time of 0.1 s so that positions read as tenths.
class AudioSourceTest : public testing::Test {
protected:
    // At 0.1 s a frame, five frames play the whole clip.
    AudioSourceTest() : engine_({.frameTime = 0.1})
    {
        auto clip = ReadAudioClip(DataFile("beep.wav"));
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(clip.ok());
        GameObject* object = engine_.CreateGameObject("Speaker");
        source = object->AddComponent<AudioSource>();
        source->clip = *clip;
    }

    // A failed ASSERT in here returns only from this helper; the test that called it goes on.
    void Frames(int n) { ASSERT_TRUE(engine_.RunFrames(n).ok()); }

    Engine engine_;
    // Points to the component on the engine's object, so it is of use only while engine_ lives.
    AudioSource* source = nullptr;
};

TEST(AudioClip, LengthComesFromTheSoundFile)
{
    struct Case {
        const char* file;
        float length;
        int frequency;
        long long samples;
    };
    // Samples are length times frequency: 0.5 * 8000 = 4000. For the other file 1.25 * 22050 =
    // 27562.5, and the file holds 27563 whole samples, so its length is a touch over 1.25 s and is
    // compared with a tolerance.
    const Case cases[] = {{"beep.wav", 0.5f, 8000, 4000}, {"chime.ogg", 1.25f, 22050, 27563}};
    for (const auto& c : cases) {
        auto clip = ReadAudioClip(DataFile(c.file));
        ASSERT_TRUE(clip.ok()) << c.file << ": " << clip.error().message;
        EXPECT_NEAR((*clip)->length, c.length, 1e-3f) << c.file;
        EXPECT_EQ((*clip)->frequency, c.frequency) << c.file;
        EXPECT_EQ((*clip)->channels, 1) << c.file;
        EXPECT_EQ((*clip)->samples, c.samples) << c.file;
    }
}

TEST(AudioClip, LengthIsReadAlsoFromBytesInMemory)
{
    auto wav = ReadAudioClipFromBytes(ReadBytes(DataFile("beep.wav")));
    ASSERT_TRUE(wav.ok()) << wav.error().message;
    EXPECT_NEAR((*wav)->length, 0.5f, 1e-6f);
    auto ogg = ReadAudioClipFromBytes(ReadBytes(DataFile("chime.ogg")));
    ASSERT_TRUE(ogg.ok()) << ogg.error().message;
    EXPECT_EQ((*ogg)->samples, 27563);
    // Forty bytes keep the opening of the Ogg file but not its sound; a recognisable start must
    // not be enough to make a clip.
    std::string cut = ReadBytes(DataFile("chime.ogg")).substr(0, 40);
    EXPECT_FALSE(ReadAudioClipFromBytes(cut).ok());
    EXPECT_FALSE(ReadAudioClipFromBytes("").ok());
}

TEST(AudioClip, UnreadableFilesMakeNoClip)
{
    fs::path folder = testing_support::FreshFolder("vantrel-audio");
    std::string wav = ReadBytes(DataFile("beep.wav"));
    testing_support::WriteText(folder / "text.wav", "this is not a sound");
    // The RIFF header takes 12 of these 20 bytes, which leaves no room for a format description,
    // let alone samples.
    testing_support::WriteText(folder / "cut.wav", wav.substr(0, 20));
    testing_support::WriteText(folder / "empty.ogg", "");
    // The last name is never written to the folder, so a file that does not exist is covered as
    // well.
    for (const char* name : {"text.wav", "cut.wav", "empty.ogg", "missing.wav"}) {
        auto clip = ReadAudioClip(folder / name);
        EXPECT_FALSE(clip.ok()) << name;
    }
    fs::remove_all(folder);
}

TEST(AudioClip, ScenesNameClipsByProjectPath)
{
    TempProject project;
    project.File("assets/sounds/beep.wav", ReadBytes(DataFile("beep.wav")));
    project.File("assets/sounds/chime.ogg", ReadBytes(DataFile("chime.ogg")));
    project.Scene("AR", R"([
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "assets/sounds/beep.wav",
                                            "playOnAwake": false, "loop": true, "volume": 0.25, "mute": true}]},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "assets/sounds/chime.ogg"}]}])");
    AppHarness app(project);
    app.Load("AR");
    auto* speaker = app.Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(speaker->clip, nullptr);
    // The clip is named after its file, without folder and extension.
    EXPECT_EQ(speaker->clip->name, "beep");
    EXPECT_NEAR(speaker->clip->length, 0.5f, 1e-6f);
    EXPECT_TRUE(speaker->loop);
    EXPECT_FALSE(speaker->playOnAwake);
    EXPECT_FLOAT_EQ(speaker->volume, 0.25f);
    EXPECT_TRUE(speaker->mute);
    EXPECT_FALSE(speaker->isPlaying());
    auto* music = app.Find("Music")->GetComponent<AudioSource>();
    EXPECT_NEAR(music->clip->length, 1.25f, 1e-3f);
    // Play on awake is the default: the music starts with the scene.
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioClip, SceneNamingABrokenSoundFileFailsWithItsPath)
{
    TempProject project;
    // Begins like a WAV file, so the failure has to come from reading the contents and not from
    // the extension or the first four letters.
    project.File("assets/sounds/broken.wav", "RIFF but nothing after it");
    project.Scene("AR", R"([{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "assets/sounds/broken.wav"}]}])");
    AppHarness app(project);
    // Loads directly to get the result back, as the message must name the file by the path the
    // scene uses.
    auto r = app.engine->LoadSceneNow("AR");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("assets/sounds/broken.wav"), std::string::npos) << r.error().message;
}

TEST_F(AudioSourceTest, PlayingSourceAdvancesWithTheEngineClockAndStopsAtTheEnd)
{
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    Frames(3);
    EXPECT_NEAR(source->time(), 0.3f, 1e-6f);
    EXPECT_TRUE(source->isPlaying());
    // Brings the total to 0.5 s, exactly the clip's length. Reaching the end already stops the
    // source and puts its position back to 0.
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAroundTheClip)
{
    source->loop = true;
    source->Play();
    // 0.7 s of playing is one full clip and 0.2 s of the next round.
    Frames(7);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-5f);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseGoesOnFromIt)
{
    source->Play();
    Frames(2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Five frames are as long as the whole clip, so time leaking through the pause could not go
    // unnoticed.
    Frames(5);
    EXPECT_NEAR(source->time(), 0.2f, 1e-6f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_NEAR(source->time(), 0.3f, 1e-6f);
    // Play starts over; Stop goes back to the start.
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0);
    Frames(1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    // A stopped source does not resume.
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsTheClipAgain)
{
    source->Play();
    Frames(3);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    // Three frames before the second Play and four after it make 0.7 s, past the end. The source
    // still plays only because Play went back to 0.
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-6f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlayingUntilTheLastEnds)
{
    auto chime = ReadAudioClip(DataFile("chime.ogg")); // 1.25 s
    ASSERT_TRUE(chime.ok());
    source->PlayOneShot(*chime);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    source->PlayOneShot(*chime);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    // The position belongs to the source's own clip; one-shots do not move it.
    EXPECT_FLOAT_EQ(source->time(), 0);
    // The clip plays beside them, and they go on when it ends.
    source->Play();
    // The clip ends after five of these six frames, so the source counts as playing only through
    // its one-shots, now 0.8 s and 0.6 s in.
    Frames(6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    EXPECT_FLOAT_EQ(source->time(), 0);
    // The one-shots now stand at 1.3 s and 1.1 s, on either side of the chime's 1.25 s.
    Frames(5); // the first has sounded its 1.25 s, the second not yet
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    EXPECT_TRUE(source->isPlaying());
    // Pause holds them, and a held one-shot is not heard; Stop ends them.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Were it not held, the second one-shot would reach 1.6 s here and be gone.
    Frames(5);
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_EQ(source->calls().front().operation, "PlayOneShot");
    EXPECT_EQ(source->calls()[1].operation, "PlayOneShot");
    // The two frames before this call ran at 0 and 0.1, and a call made between frames gets the
    // time of the last one run.
    EXPECT_NEAR(source->calls()[1].time, 0.1, 1e-9);
}

// A pause of a stopped source must leave nothing behind that UnPause could resume.
TEST_F(AudioSourceTest, PauseWhileStoppedDoesNothing)
{
    source->Pause();
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, SourceWithoutAClipPlaysNothing)
{
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, CallsAreRecordedWithTheEngineTimeAlsoWhenBoundByName)
{
    // Called by name, the operation must land in the same record as a direct call.
    ASSERT_TRUE(CallOperation(*source, "Play", {}).ok());
    Frames(3); // frames at 0, 0.1, 0.2
    source->Pause();
    Frames(1);
    ASSERT_TRUE(CallOperation(*source, "UnPause", {}).ok());
    source->Stop();
    // Stopping a stopped source changes nothing but is recorded all the same.
    source->Stop();
    ASSERT_TRUE(CallOperation(*source, "PlayOneShot", {Ref<Object>(source->clip.get())}).ok());
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    const std::vector<std::pair<std::string, double>> expected = {
        {"Play", 0}, {"Pause", 0.2}, {"UnPause", 0.3}, {"Stop", 0.3}, {"Stop", 0.3}, {"PlayOneShot", 0.3}};
    // An ASSERT, since the loop below indexes the calls by the expected count.
    ASSERT_EQ(source->calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(source->calls()[i].operation, expected[i].first) << i;
        EXPECT_NEAR(source->calls()[i].time, expected[i].second, 1e-9) << i;
    }
}

TEST_F(AudioSourceTest, SetTimeMovesWithinTheClip)
{
    // Moving the position of a stopped source does not make it paused, so UnPause has nothing to
    // start.
    source->SetTime(0.4f);
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
    // Positions are clamped to the clip: 9 becomes its length 0.5, and -1 becomes 0.
    source->SetTime(9);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->SetTime(-1);
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheSourceAndPlayOnAwakeStartsItAgain)
{
    source->Play();
    Frames(2);
    // Deactivating works as a stop and not as a pause: the position is lost.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    // Starts from playOnAwake, which is on by default, and not from the earlier Play.
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->playOnAwake = false;
    // Disabling the component stops the running clip. With playOnAwake off, enabling it again
    // starts nothing.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

// Reads the source's position in the per-frame and the late per-frame hook of each frame.
class PositionProbe : public Component {
public:
    // Has to be set before the first frame, because both hooks use it unchecked.
    AudioSource* source = nullptr;
    // One pair per frame: the position seen in Update, then the one seen in LateUpdate.
    std::vector<std::pair<float, float>> seen;
    void Update() override { updateTime_ = source->time(); }
    void LateUpdate() override { seen.emplace_back(updateTime_, source->time()); }

private:
    float updateTime_ = 0;
};

TEST_F(AudioSourceTest, ClocksAdvanceAfterThePerFrameHooksAndBeforeTheLateOnes)
{
    auto* probe = engine_.CreateGameObject("Probe")->AddComponent<PositionProbe>();
    probe->source = source;
    source->Play();
    Frames(2);
    ASSERT_EQ(probe->seen.size(), 2u);
    // In the first frame Update still sees 0 and LateUpdate sees 0.1. The second frame begins
    // where the first ended, so the clock moves once per frame, between the two hooks.
    EXPECT_NEAR(probe->seen[0].first, 0.0f, 1e-6f);
    EXPECT_NEAR(probe->seen[0].second, 0.1f, 1e-6f);
    EXPECT_NEAR(probe->seen[1].first, 0.1f, 1e-6f);
    EXPECT_NEAR(probe->seen[1].second, 0.2f, 1e-6f);
}

} // namespace

TEST_F(AudioSourceTest, ItCountsTheTimesItStartedItsClip)
{
    // Reads the member by its name and gets its value as text, hence the comparisons with quoted
    // numbers.
    auto count = [&] { return ReadMember(*source, "playCount").value(); };
    EXPECT_EQ(count(), "0");
    source->Play();
    source->Play(); // again while playing: a second start
    source->Pause();
    source->UnPause(); // going on is no start
    // A one-shot is no start of the source's own clip, even when it plays that same clip.
    source->PlayOneShot(source->clip);
    EXPECT_EQ(count(), "2");
    auto clip = source->clip;
    source->clip = nullptr;
    source->Play(); // without a clip nothing starts
    EXPECT_EQ(count(), "2");
    // Needed for the last check: with no clip, enabling the source would start nothing to count.
    source->clip = clip;
    // Playing on being enabled is a start too.
    source->gameObject().SetActive(false);
    source->gameObject().SetActive(true);
    EXPECT_EQ(count(), "3");
}
