// Two toggles that show or hide a model and its information object. While content is locked the
// model is the locked copy, found by its scene name at each check, unless the content's own model
// is shown; `canvas_ui` follows `model_main` every frame.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/ui/ui.hpp"

namespace vantrel {

class model_manage : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<model_manage>& t);

    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::GameObject> model_main;
    engine::Ref<engine::GameObject> canvas_ui;
    std::string name_obj;
    engine::Ref<engine::GameObject> model_lock_model;
    engine::Ref<engine::Toggle> model_click;
    engine::Ref<engine::GameObject> info;
    engine::Ref<engine::Toggle> toggle_info;

    void Start() override { Check_toggle(); }
    void Update() override { Check_MainModel(); }

    void Check_toggle();
    void Check_model_nolock();
    void Check_model_lock();
    void Check_model_nolock_info();
    void Check_model_lock_info();
    void Check_MainModel();
};

} // namespace vantrel
