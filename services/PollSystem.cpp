#include "services/PollSystem.hpp"

#include "app/SceneManager.hpp"
#include "platform/app/app.hpp"
#include "platform/net/net.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "services/API_Result.hpp"
#include "services/AppHosts.hpp"
#include "services/conServ.hpp"

namespace vantrel {

using namespace engine;

void PollSystem::Describe(TypeBuilder<PollSystem>& t)
{
    t.Field(VANTREL_MEMBER(PollSystem, url))
        .Field(VANTREL_MEMBER(PollSystem, applicationname))
        .Field(VANTREL_MEMBER(PollSystem, inputName))
        .Field(VANTREL_MEMBER(PollSystem, inputSchool))
        .Field(VANTREL_MEMBER(PollSystem, inputGrade))
        .Field(VANTREL_MEMBER(PollSystem, userType))
        .Field(VANTREL_MEMBER(PollSystem, panelMsg))
        .Field(VANTREL_MEMBER(PollSystem, msg))
        .Field(VANTREL_MEMBER(PollSystem, errorMsg))
        .Op(VANTREL_MEMBER(PollSystem, SetUserType))
        .Op(VANTREL_MEMBER(PollSystem, Submit))
        .Op(VANTREL_MEMBER(PollSystem, Checking))
        .Op(VANTREL_MEMBER(PollSystem, PostData));
}

std::string PollSystem::DefaultUrl() { return AppHosts::ApiHost() + "/api/ar/devices"; }

void PollSystem::Awake() { ar_applicationname = applicationname; }

void PollSystem::Start() { LocationService::Start(); }

void PollSystem::OnDestroy() { LocationService::Stop(); }

void PollSystem::SetUserType(int id) { userType = static_cast<UserType>(id); }

int PollSystem::GradeIndex() const { return inputGrade ? inputGrade->value : 0; }

namespace {

// A form widget the scene does not name counts as empty.
bool IsEmpty(const Ref<InputField>& field) { return !field || field->text.empty(); }

std::string TextOf(const Ref<InputField>& field) { return field ? field->text : std::string(); }

} // namespace

bool PollSystem::Checking()
{
    Debug::Log("Grade ==> " + FormatMinDigits(GradeIndex() + 1, 2));
    Debug::Log("User ==> " + FormatMinDigits(static_cast<int>(userType) + 1, 2));
    errorMsg.clear();
    bool result = true;
    // Blanks count as filled in: only an empty field is refused.
    if (IsEmpty(inputName)) {
        errorMsg += "กรุณาใส่ชื่อ-นามสกุล\n";
        result = false;
    }
    if (IsEmpty(inputSchool)) {
        errorMsg += "กรุณาใส่ชื่อโรงเรียน\n";
        result = false;
    }
    return result;
}

void PollSystem::Submit()
{
    // A valid form goes straight on, without posting and without "Poll": the next launch shows
    // the form again.
    if (Checking()) {
        Engine::Current().LoadScene("Scene_Logo");
        return;
    }
    ShowMessage(errorMsg);
}

void PollSystem::ShowMessage(const std::string& text)
{
    // Widgets show plain text, so a server's message is never interpreted.
    if (msg)
        msg->text = text;
    if (panelMsg)
        panelMsg->SetActive(true);
}

void PollSystem::PostData()
{
    const LocationInfo location = LocationService::lastData();
    conServ::Fields fields{
        {"device_id", SystemInfo::deviceUniqueIdentifier()},
        {"name", TextOf(inputName)},
        {"user_type", FormatMinDigits(static_cast<int>(userType) + 1, 2)},
        {"school_name", TextOf(inputSchool)},
        {"grade", FormatMinDigits(GradeIndex() + 1, 2)},
        // Shortest round-trip text with "." whatever the number format; "0" without a fix.
        {"latitude", FloatText(location.latitude)},
        {"longitude", FloatText(location.longitude)},
        {"devicesar", ""},
        {"ar_applicationname", ar_applicationname},
    };
    Ref<PollSystem> self(this);
    StartCoroutine(conServ::POST(url, std::move(fields), [self](const WebRequest& request) {
        if (self)
            self->HandleReply(request);
    }));
}

void PollSystem::HandleReply(const WebRequest& request)
{
    // No reply, or one that is not a record: nothing is shown and the user can try again.
    auto result = API_Result::FromReply(request);
    if (!result)
        return;
    if (result->status == "200") {
        PlayerPrefs::SetString("Poll", "true");
        SceneManager::OpenThroughLoading("Scene_Logo");
        return;
    }
    ShowMessage(result->message);
}

VANTREL_COMPONENT(PollSystem)

} // namespace vantrel
