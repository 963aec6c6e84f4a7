// Test doubles shared by the engine's core tests: components that write their hooks into one
// journal, a component that only counts, a fixture that empties the journal and catches the log,
// and one that also steps an engine of its own a frame at a time.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core_doubles {

using namespace engine;

using Journal = std::vector<std::string>;
inline Journal journal;

// Writes every hook it gets into the journal, labelled with its `label` field.
class Recorder : public Component {
public:
    static void Describe(TypeBuilder<Recorder>& t)
    {
        t.Field(VANTREL_MEMBER(Recorder, label))
            .Field(VANTREL_MEMBER(Recorder, count))
            .Field(VANTREL_MEMBER(Recorder, other))
            .Field(VANTREL_MEMBER(Recorder, buddy))
            .Op(VANTREL_MEMBER(Recorder, Bump))
            .Op(VANTREL_MEMBER(Recorder, Add))
            .Op(VANTREL_MEMBER(Recorder, Say));
    }
    std::string label;
    int count = 0;
    Ref<GameObject> other;
    Ref<Recorder> buddy;

    void Note(const std::string& what) { journal.push_back(label + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Say(std::string text) { Note("Say " + text); }
};
// An inline variable registers the type once however many test files include this header.
inline const bool recorderRegistered = Registry::Instance().Add<Recorder>("Recorder");

class Quiet : public Component {
public:
    static void Describe(TypeBuilder<Quiet>& t) { t.Field(VANTREL_MEMBER(Quiet, target)).Op(VANTREL_MEMBER(Quiet, Bump)); }
    Ref<Text> target;
    int bumps = 0;
    void Bump() { ++bumps; }
};
inline const bool quietRegistered = Registry::Instance().Add<Quiet>("Quiet");

inline EngineOptions WithFrameTime(double seconds)
{
    EngineOptions options;
    options.frameTime = seconds;
    return options;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    MemoryLogSink log;
};

class SteppedEngineTest : public CoreTest {
protected:
    explicit SteppedEngineTest(double frameTime) : engine(WithFrameTime(frameTime)) {}

    // Runs one frame; what it wrote into the journal.
    Journal Frame()
    {
        journal.clear();
        EXPECT_TRUE(engine.Step().ok());
        return journal;
    }

    Engine engine;
};

} // namespace core_doubles
