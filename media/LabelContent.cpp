/*
 * Switches groups of renderers between their normal and highlight materials. `LabelContentManager`
 * walks its groups and calls one of two opposite operations on each, so a single call sets the
 * state of the whole list. No current index is stored; the result depends only on the index passed
 * in.
 */
#include "media/LabelContent.hpp"

namespace vantrel {

using namespace engine;

void ContentMaterial::Describe(RecordBuilder<ContentMaterial>& t)
{
    t.Field(VANTREL_MEMBER(ContentMaterial, openObject))
        .Field(VANTREL_MEMBER(ContentMaterial, content))
        .Field(VANTREL_MEMBER(ContentMaterial, normalMat))
        .Field(VANTREL_MEMBER(ContentMaterial, highlightMat));
}

void LabelContent::Describe(TypeBuilder<LabelContent>& t)
{
    t.Field(VANTREL_MEMBER(LabelContent, labelContent))
        .Op(VANTREL_MEMBER(LabelContent, SetContentActive))
        .Op(VANTREL_MEMBER(LabelContent, SetContentDeactive));
}

void LabelContent::SetContentActive()
{
    for (ContentMaterial& entry : labelContent) {
        // Only `openObject` is optional; `content` is used unchecked, so each entry needs a
        // renderer.
        if (entry.openObject)
            entry.openObject->SetActive(false);
        entry.content->SetMaterial(entry.highlightMat);
    }
}

void LabelContent::SetContentDeactive()
{
    for (ContentMaterial& entry : labelContent) {
        if (entry.openObject)
            entry.openObject->SetActive(true);
        entry.content->SetMaterial(entry.normalMat);
    }
}

void LabelContentManager::Describe(TypeBuilder<LabelContentManager>& t)
{
    t.Field(VANTREL_MEMBER(LabelContentManager, contents)).Op(VANTREL_MEMBER(LabelContentManager, SetAllLabelContent));
}

void LabelContentManager::SetAllLabelContent(int index)
{
    for (size_t i = 0; i < contents.size(); ++i) {
        // With three groups and `index` = 1, group 1 is highlighted and groups 0 and 2 go back to
        // normal; -1 matches none. Groups act in list order, so a renderer listed in two of them
        // ends with the later one's material.
        if (static_cast<int>(i) == index)
            contents[i]->SetContentActive();
        else
            contents[i]->SetContentDeactive();
    }
}

VANTREL_COMPONENT(LabelContent)
VANTREL_COMPONENT(LabelContentManager)

} // namespace vantrel
