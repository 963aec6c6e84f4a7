// The app's types that a downloaded content bundle may make: what a marker content is built of
// (its media manager and the media, gesture, label and activity components). Everything else of
// the app stays out of bundles: scene flow, downloads, version keepers, registration, likes,
// counters and developer probes, and the AR screen's own hub, content managers, status handlers
// and focus request. A new content component joins here by name, once it is registered.
#include "platform/bundle/policy.hpp"

namespace vantrel {

namespace {

const bool allowed = [] {
    // Every implementation of the media interface is a content root's manager.
    engine::AllowFamilyInBundles("MultimediaManager");
    engine::AllowInBundles({"ReferAnimationSending", "ChangeSound", "VideoPlayerEvent", "VideoPlayerToRenderer"});
    engine::AllowInBundles({"RotateWithDrag", "RotateWithDrag1", "RotateWithDrag2", "PinchZoom", "PinchZoom1",
                            "RotateModelAndroid", "ZoomPlane", "model_manage"});
    engine::AllowInBundles({"ScriptAnswerBtn", "ScriptYear63JtoMay", "ScriptYear63JuneTo"});
    engine::AllowInBundles({"Lesson4System", "Lesson4Item", "Lesson4Surface", "Lesson2_2_BMI", "Lesson2_3_Dice",
                            "CheckFace", "Lesson2_4_Random"});
    // Taps on the content and its callout labels and label groups.
    engine::AllowInBundles({"ReferColliderSending", "ClickFullscreen", "InteractiveLabel", "LabelContent",
                            "LabelContentManager"});
    // The painting gallery of lesson content saves its pictures through the gallery save, which
    // copies only files of the temporary cache folder.
    engine::AllowInBundles({"CaptureShared"});
    return true;
}();

} // namespace

} // namespace vantrel
