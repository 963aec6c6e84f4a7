#include "content/GradeVersion.hpp"

#include "platform/app/app.hpp"
#include "platform/formats/files.hpp"
#include "platform/formats/nrbf.hpp"
#include "platform/core/text.hpp"

#include <filesystem>
#include <system_error>

namespace vantrel {

namespace fs = std::filesystem;
using namespace engine;

namespace {

void ShowToken(const Ref<Text>& widget, const VersionToken& token) { widget->text = ShownToken(token); }

} // namespace

std::string GradeName(std::string_view prefix, int grade, std::string_view suffix)
{
    std::string name(prefix);
    name += std::to_string(grade);
    name += suffix;
    return name;
}

// ---- The version file --------------------------------------------------------------------------

template <int G>
std::string GradeSaveSystem<G>::Path()
{
    // The persistent data path is absolute and has no trailing separator.
    return Application::persistentDataPath() + GradeName("/M", G, ".fun");
}

template <int G>
std::string GradeSaveSystem<G>::ClassName()
{
    return GradeName("VersionDataM", G);
}

template <int G>
std::vector<std::string> GradeSaveSystem<G>::MemberNames()
{
    return {GradeName("versionAppM", G, "_1"), GradeName("versionAppM", G, "_2")};
}

template <int G>
Result<std::vector<std::uint8_t>> GradeSaveSystem<G>::Encode(const GradeVersionData<G>& record)
{
    auto names = MemberNames();
    auto bytes = nrbf::WriteStringRecord(ClassName(), nrbf::kAppLibraryName,
                                         {{names[0], record.versionAppM_1}, {names[1], record.versionAppM_2}});
    if (bytes && bytes->size() > kMaxFileBytes)
        return Error{"the file would be " + std::to_string(bytes->size()) + " bytes, more than the " +
                     std::to_string(kMaxFileBytes) + " that are read back"};
    return bytes;
}

template <int G>
void GradeSaveSystem<G>::Saveplayer(const GradeKeeper<G>& player)
{
    const std::string path = Path();
    auto bytes = Encode(GradeVersionData<G>{player.VersionAppM_1, player.VersionAppM_2});
    if (!bytes) {
        Debug::LogError("Version file " + path + " not written: " + bytes.error().message);
        return;
    }
    if (auto written = WriteFileAtomic(path, *bytes); !written)
        Debug::LogError("Version file " + path + " not written: " + written.error().message);
}

template <int G>
std::optional<GradeVersionData<G>> GradeSaveSystem<G>::LoadPlayer()
{
    const std::string path = Path();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Debug::LogError("Save file not found in" + path);
        return std::nullopt;
    }
    // A file that is there but is not this grade's record (altered, cut short, another class, not a
    // file at all) leaves the kept tokens as they are; one line says why.
    auto refuse = [&](const std::string& why) {
        Debug::LogError("Version file " + path + " not read: " + why);
        return std::nullopt;
    };
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return refuse(ec.message());
    if (size > kMaxFileBytes)
        return refuse("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return refuse(bytes.error().message);
    auto tokens = nrbf::ReadStringRecord(*bytes, ClassName(), MemberNames());
    if (!tokens)
        return refuse(tokens.error().message);
    return GradeVersionData<G>{(*tokens)[0], (*tokens)[1]};
}

// ---- The keeper --------------------------------------------------------------------------------

template <int G>
void GradeKeeper<G>::Describe(TypeBuilder<GradeKeeper>& t)
{
    t.Field(VANTREL_MEMBER(GradeKeeper, load))
        .Field(GradeName("VersionAppM", G, "_1"), &GradeKeeper::VersionAppM_1)
        .Field(GradeName("versionappM", G, "_1"), &GradeKeeper::versionappM_1)
        .Field(GradeName("VersionAppM", G, "_2"), &GradeKeeper::VersionAppM_2)
        .Field(GradeName("versionappM", G, "_2"), &GradeKeeper::versionappM_2)
        .Field(GradeName("JsonVersion", G, "_1"), &GradeKeeper::JsonVersion_1)
        .Field(GradeName("Json", G, "_1"), &GradeKeeper::Json_1)
        .Field(GradeName("JsonVersion", G, "_2"), &GradeKeeper::JsonVersion_2)
        .Field(GradeName("Json", G, "_2"), &GradeKeeper::Json_2)
        .Field(GradeName("LoadFileCS", G, "_1"), &GradeKeeper::LoadFileCS_1)
        .Field(GradeName("Loadfile", G, "_1"), &GradeKeeper::Loadfile_1)
        .Field(GradeName("LoadFileCS", G, "_2"), &GradeKeeper::LoadFileCS_2)
        .Field(GradeName("Loadfile", G, "_2"), &GradeKeeper::Loadfile_2)
        .Op(VANTREL_MEMBER(GradeKeeper, loadsave))
        .Op(VANTREL_MEMBER(GradeKeeper, LoadPlayer))
        .Op(VANTREL_MEMBER(GradeKeeper, SavePlayer))
        .Op(VANTREL_MEMBER(GradeKeeper, CheckVersion))
        .Op(GradeName("SetVerSion", G, "_1"), &GradeKeeper::SetVerSion_1)
        .Op(GradeName("SetVerSion", G, "_2"), &GradeKeeper::SetVerSion_2)
        .Op(GradeName("save", G, "_1"), &GradeKeeper::save_1)
        .Op(GradeName("save", G, "_2"), &GradeKeeper::save_2);
}

template <int G>
void GradeKeeper<G>::Start()
{
    loadsave();
    LoadPlayer();
    // The scene holds every one of these objects; a missing one stops the start here.
    Json_1 = GameObject::Find(GradeName("jsonM", G, "_1"));
    JsonVersion_1 = Json_1->GetComponent<GradeFetcher<G>>();
    Json_2 = GameObject::Find(GradeName("jsonM", G, "_2"));
    JsonVersion_2 = Json_2->GetComponent<GradeFetcher<G>>();
    Loadfile_1 = GameObject::Find(GradeName("ม", G, "เล่ม1"));
    LoadFileCS_1 = Loadfile_1->GetComponent<LoadFile>();
    Loadfile_2 = GameObject::Find(GradeName("ม", G, "เล่ม2"));
    LoadFileCS_2 = Loadfile_2->GetComponent<LoadFile>();
}

template <int G>
void GradeKeeper<G>::Update()
{
    if (checkSave) {
        SavePlayer();
        Debug::Log("Save Game");
    }
    if (checkLoad) {
        LoadPlayer();
        Debug::Log("Load Game");
    }
}

template <int G>
void GradeKeeper<G>::loadsave()
{
    checkLoad = true;
    ShowToken(versionappM_1, VersionAppM_1);
    ShowToken(versionappM_2, VersionAppM_2);
}

template <int G>
void GradeKeeper<G>::LoadPlayer()
{
    if (auto record = GradeSaveSystem<G>::LoadPlayer()) {
        VersionAppM_1 = record->versionAppM_1;
        VersionAppM_2 = record->versionAppM_2;
    }
    checkLoad = false;
}

template <int G>
void GradeKeeper<G>::SavePlayer()
{
    GradeSaveSystem<G>::Saveplayer(*this);
    checkSave = false;
}

template <int G>
void GradeKeeper<G>::Decide(LoadFile& panel, const VersionToken& kept, const GradeFetcher<G>& fetcher)
{
    if (!panel.CheckReady())
        panel.LoadStandby();
    else if (!SameToken(kept, fetcher.JsonText))
        panel.LoadUpdate();
    else
        panel.LoadFinish();
}

// Both volumes are decided at every reply of either one, each against what its own fetcher holds
// at that moment (before its own reply, that is the fetcher's scene value).
template <int G>
void GradeKeeper<G>::CheckVersion()
{
    Decide(*LoadFileCS_1, VersionAppM_1, *JsonVersion_1);
    Decide(*LoadFileCS_2, VersionAppM_2, *JsonVersion_2);
}

// A reply becomes a volume's kept token only when the version file holding it can be read back:
// a reply too large for that would be saved and then refused at the next launch, losing both
// tokens. Such a reply is not kept (one log line) and the earlier token and file stay.
template <int G>
bool GradeKeeper<G>::KeepToken(int volume, const std::string& reply)
{
    GradeVersionData<G> record{VersionAppM_1, VersionAppM_2};
    (volume == 1 ? record.versionAppM_1 : record.versionAppM_2) = reply;
    if (auto bytes = GradeSaveSystem<G>::Encode(record); !bytes) {
        Debug::LogError("Version reply for " + GradeName("VersionAppM", G, "_" + std::to_string(volume)) +
                        " not kept: " + bytes.error().message);
        return false;
    }
    (volume == 1 ? VersionAppM_1 : VersionAppM_2) = reply;
    return true;
}

template <int G>
void GradeKeeper<G>::SetVerSion_1()
{
    if (!KeepToken(1, JsonVersion_1->JsonText))
        return;
    Invoke(GradeName("save", G, "_1"), 1.0f);
    Debug::Log("อัพเดทแล้ว");
}

template <int G>
void GradeKeeper<G>::SetVerSion_2()
{
    if (!KeepToken(2, JsonVersion_2->JsonText))
        return;
    Invoke(GradeName("save", G, "_2"), 1.0f);
    Debug::Log("อัพเดทแล้ว");
}

// The delayed half takes the reply again: one that arrived during the second counts.
template <int G>
void GradeKeeper<G>::save_1()
{
    if (KeepToken(1, JsonVersion_1->JsonText))
        checkSave = true;
}

template <int G>
void GradeKeeper<G>::save_2()
{
    if (KeepToken(2, JsonVersion_2->JsonText))
        checkSave = true;
}

// ---- The fetcher -------------------------------------------------------------------------------

template <int G>
void GradeFetcher<G>::Describe(TypeBuilder<GradeFetcher>& t)
{
    DescribeReplyFields(t);
    t.Field(GradeName("CheckContentM", G), &GradeFetcher::CheckContentM);
}

// Looked up when it starts rather than at creation, so that the keeper may come anywhere in the
// scene: every object of the scene exists by then.
template <int G>
void GradeFetcher<G>::Start()
{
    CheckContentM = GameObject::Find(GradeName("CheckUpdateM", G));
    CheckM_ = CheckContentM->GetComponent<GradeKeeper<G>>();
    LastLogin();
}

template <int G>
void GradeFetcher<G>::OnReply()
{
    Debug::Log(JsonText);
    CheckM_->CheckVersion();
}

template struct GradeVersionData<1>;
template struct GradeVersionData<2>;
template struct GradeVersionData<3>;
template class GradeSaveSystem<1>;
template class GradeSaveSystem<2>;
template class GradeSaveSystem<3>;
template class GradeKeeper<1>;
template class GradeKeeper<2>;
template class GradeKeeper<3>;
template class GradeFetcher<1>;
template class GradeFetcher<2>;
template class GradeFetcher<3>;

} // namespace vantrel
