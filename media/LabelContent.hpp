// Label groups: parts of a content whose materials switch between a normal and a highlight
// material, one group highlighted at a time, as the content's labels or buttons choose.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/render/renderer.hpp"

#include <memory>
#include <vector>

namespace vantrel {

struct ContentMaterial {
    static void Describe(engine::RecordBuilder<ContentMaterial>& t);

    // Hidden while its group is highlighted; may be unset.
    engine::Ref<engine::GameObject> openObject;
    engine::Ref<engine::Renderer> content;
    std::shared_ptr<engine::Material> normalMat;
    std::shared_ptr<engine::Material> highlightMat;
};

class LabelContent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LabelContent>& t);

    std::vector<ContentMaterial> labelContent;

    void SetContentActive();
    void SetContentDeactive();
};

class LabelContentManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LabelContentManager>& t);

    std::vector<engine::Ref<LabelContent>> contents;

    // Highlights group `index` and returns every other group to normal; an index outside the list
    // returns them all to normal.
    void SetAllLabelContent(int index);
};

} // namespace vantrel
