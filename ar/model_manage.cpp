/*
 * Turns two toggles into active flags on objects, with SystemLock::isLock deciding which object
 * the model toggle acts on. Check_toggle makes that choice, from Start and whenever it is called,
 * and hands over to the smaller checks. The toggles work in opposite senses: model_click on hides
 * the model, while toggle_info on shows info.
 */
#include "ar/model_manage.hpp"

#include "ar/SystemLock.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

using namespace engine;

void model_manage::Describe(TypeBuilder<model_manage>& t)
{
    t.Field(VANTREL_MEMBER(model_manage, model))
        .Field(VANTREL_MEMBER(model_manage, model_main))
        .Field(VANTREL_MEMBER(model_manage, canvas_ui))
        .Field(VANTREL_MEMBER(model_manage, name_obj))
        .Field(VANTREL_MEMBER(model_manage, model_lock_model))
        .Field(VANTREL_MEMBER(model_manage, model_click))
        .Field(VANTREL_MEMBER(model_manage, info))
        .Field(VANTREL_MEMBER(model_manage, toggle_info))
        .Op(VANTREL_MEMBER(model_manage, Check_toggle))
        .Op(VANTREL_MEMBER(model_manage, Check_model_nolock))
        .Op(VANTREL_MEMBER(model_manage, Check_model_lock))
        .Op(VANTREL_MEMBER(model_manage, Check_model_nolock_info))
        .Op(VANTREL_MEMBER(model_manage, Check_model_lock_info))
        .Op(VANTREL_MEMBER(model_manage, Check_MainModel));
}

void model_manage::Check_toggle()
{
    // Has to precede Check_model_lock, which reads the stored result and tests it for null. Any
    // earlier value of the field is replaced.
    model_lock_model = GameObject::Find(name_obj);
    // Locked with model_main active, the toggle acts on model and info keeps its state; locked
    // with model_main inactive, it acts on the found copy.
    if (SystemLock::isLock && model_main->activeSelf()) {
        Debug::Log("Lock & Model InScene ");
        Check_model_nolock();
        return;
    }
    Debug::Log("No-Lock");
    if (SystemLock::isLock) {
        Check_model_lock();
        Check_model_lock_info();
    } else {
        Check_model_nolock();
        Check_model_nolock_info();
    }
}

void model_manage::Check_model_nolock()
{
    bool shown = !model_click->isOn;
    model->SetActive(shown);
    if (shown)
        Debug::Log("Unlock");
}

void model_manage::Check_model_lock()
{
    // A locked copy that is not in the scene (another content is locked, or the copy is hidden)
    // leaves nothing to show or hide; the information toggle still applies.
    if (!model_lock_model) {
        Debug::Log("model_manage: no model named '" + name_obj + "' in the scene");
        return;
    }
    bool shown = !model_click->isOn;
    model_lock_model->SetActive(shown);
    if (shown)
        Debug::Log("Unlock");
}

void model_manage::Check_model_nolock_info()
{
    info->SetActive(toggle_info->isOn);
    if (!toggle_info->isOn)
        Debug::Log("Unlock");
}

void model_manage::Check_model_lock_info() { Check_model_nolock_info(); }

// A canvas_ui state set elsewhere lasts until the next Update, which copies model_main's flag
// again.
void model_manage::Check_MainModel() { canvas_ui->SetActive(model_main->activeSelf()); }

VANTREL_COMPONENT(model_manage)

} // namespace vantrel
