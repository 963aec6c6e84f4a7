// The content-version check of one grade, written once for all three grades. Each grade has a
// version keeper (`SaveM1`, on "CheckUpdateM1") that keeps the token last taken for each of its two
// volumes, a file access (`SaveSystemM1`) that keeps those tokens between runs in "/M1.fun", the
// stored record (`VersionDataM1`), and two version fetchers (`JsonM1`, on "jsonM1_1" and
// "jsonM1_2"). When a fetcher's reply arrives the keeper puts each volume's download panel into
// standby (content incomplete), update (token changed) or finish (token unchanged).
//
// The grade digit is the template argument. Everything scenes and files see carries the grade's
// own name, built from the digit: component names, field and operation names, delayed-call names,
// object names, the file name, and the class and member names in the file. The C++ members carry
// those names without the digit (`VersionAppM_1` is "VersionAppM1_1" in grade 1).
#pragma once

#include "content/LoadFile.hpp"
#include "content/ReplyFetcher.hpp"
#include "content/VersionToken.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"
#include "platform/ui/ui.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// prefix + the grade digit + suffix: GradeName("jsonM", 2, "_1") is "jsonM2_1".
std::string GradeName(std::string_view prefix, int grade, std::string_view suffix = {});

template <int G>
class GradeKeeper;
template <int G>
class GradeFetcher;

// The record stored in a grade's version file: the two kept tokens, volume 1 first.
template <int G>
struct GradeVersionData {
    VersionToken versionAppM_1;
    VersionToken versionAppM_2;
};

// The version file of a grade: persistent data folder + "/M<grade>.fun", one record in the binary
// remoting format.
template <int G>
class GradeSaveSystem {
public:
    // A version file holds two short texts, a few hundred bytes in all. A far larger file is not one
    // we wrote: the reader refuses it before reading it into memory, and the writer never writes one.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    static std::string Path();
    static std::string ClassName();
    static std::vector<std::string> MemberNames();
    // The file's bytes for a record; an error when they would exceed `kMaxFileBytes`.
    static engine::Result<std::vector<std::uint8_t>> Encode(const GradeVersionData<G>& record);

    // Writes the player's two kept tokens; the file is replaced whole or not at all.
    static void Saveplayer(const GradeKeeper<G>& player);
    // The stored record; none when there is no file, and none (with one log line) when the file
    // cannot be read back as this grade's record.
    static std::optional<GradeVersionData<G>> LoadPlayer();
};

template <int G>
class GradeKeeper : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GradeKeeper>& t);

    // A save and a load of the grade's version file asked for, polled once per frame (save first).
    inline static bool checkSave = false;
    inline static bool checkLoad = false;

    bool load = false;
    VersionToken VersionAppM_1 = std::string();
    engine::Ref<engine::Text> versionappM_1;
    VersionToken VersionAppM_2 = std::string();
    engine::Ref<engine::Text> versionappM_2;
    engine::Ref<GradeFetcher<G>> JsonVersion_1;
    engine::Ref<engine::GameObject> Json_1;
    engine::Ref<GradeFetcher<G>> JsonVersion_2;
    engine::Ref<engine::GameObject> Json_2;
    engine::Ref<LoadFile> LoadFileCS_1;
    engine::Ref<engine::GameObject> Loadfile_1;
    engine::Ref<LoadFile> LoadFileCS_2;
    engine::Ref<engine::GameObject> Loadfile_2;

    void Start() override;
    void Update() override;

    void loadsave();
    void LoadPlayer();
    void SavePlayer();
    void CheckVersion();
    void SetVerSion_1();
    void SetVerSion_2();
    void save_1();
    void save_2();

private:
    bool KeepToken(int volume, const std::string& reply);
    static void Decide(LoadFile& panel, const VersionToken& kept, const GradeFetcher<G>& fetcher);
};

template <int G>
class GradeFetcher : public ReplyFetcher {
public:
    static void Describe(engine::TypeBuilder<GradeFetcher>& t);

    engine::Ref<engine::GameObject> CheckContentM;

    void Start() override;

protected:
    void OnReply() override;

private:
    engine::Ref<GradeKeeper<G>> CheckM_;
};

extern template struct GradeVersionData<1>;
extern template struct GradeVersionData<2>;
extern template struct GradeVersionData<3>;
extern template class GradeSaveSystem<1>;
extern template class GradeSaveSystem<2>;
extern template class GradeSaveSystem<3>;
extern template class GradeKeeper<1>;
extern template class GradeKeeper<2>;
extern template class GradeKeeper<3>;
extern template class GradeFetcher<1>;
extern template class GradeFetcher<2>;
extern template class GradeFetcher<3>;

} // namespace vantrel
