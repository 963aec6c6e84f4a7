// Registration with the API host. The registration scene's form (name, user type, school, grade)
// is checked by `Submit` and posted by `PostData` together with the device id, the device location
// and the app name; a reply with status "200" stores the preference "Poll", so that later launches
// skip registration, and opens "Scene_Logo" through "Loading".
//
// The form holds personal data: nothing here logs the name, the school, the location or the
// device id, and the values only ever travel inside a `WWWForm`.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/ui.hpp"
#include "services/UserType.hpp"
#include "platform/core/statics.hpp"

#include <string>

namespace engine {
class WebRequest;
}

namespace vantrel {

class PollSystem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PollSystem>& t);

    // The app name sent with registration and likes; kept across scenes, empty until set.
    inline static std::string ar_applicationname;

    std::string url = DefaultUrl();
    std::string applicationname;
    engine::Ref<engine::InputField> inputName;
    engine::Ref<engine::InputField> inputSchool;
    engine::Ref<engine::Dropdown> inputGrade;
    UserType userType = UserType::นักเรียน;
    engine::Ref<engine::GameObject> panelMsg;
    engine::Ref<engine::Text> msg;
    std::string errorMsg;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetUserType(int id);
    void Submit();
    bool Checking();
    void PostData();

    // The API host + "/api/ar/devices".
    static std::string DefaultUrl();

private:
    void HandleReply(const engine::WebRequest& request);
    void ShowMessage(const std::string& text);
    int GradeIndex() const;
};
VANTREL_STATIC(PollSystem, ar_applicationname)

} // namespace vantrel
