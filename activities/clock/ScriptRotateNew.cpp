#include "activities/clock/ScriptRotateNew.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/core/numbered.hpp"
#include "platform/physics/colliders.hpp"

#include <charconv>
#include <string>
#include <string_view>

namespace vantrel {

namespace {

constexpr int kZones = ScriptRotateNew::kZones;
constexpr const char* kForwardStem = "plus1";
constexpr const char* kBackwardStem = "Delete";

// The zone number k of a name "<stem> (k)" with 1 <= k <= 240, written without leading zeros (the
// only names the zones answer to), or 0.
int ZoneNumber(std::string_view name, std::string_view stem)
{
    if (name.size() < stem.size() + 4 || name.substr(0, stem.size()) != stem)
        return 0;
    name.remove_prefix(stem.size());
    if (name.substr(0, 2) != " (" || name.back() != ')')
        return 0;
    const std::string_view digits = name.substr(2, name.size() - 3);
    if (digits.empty() || digits.front() == '0')
        return 0;
    int k = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    if (error != std::errc() || end != digits.data() + digits.size() || k < 1 || k > kZones)
        return 0;
    return k;
}

// The zone a slot refers to: slot k holds zone k, and slot 0 zone 1 again.
int ZoneIn(int slot) { return slot == 0 ? 1 : slot; }

int Before(int k) { return k == 1 ? kZones : k - 1; }
int After(int d) { return d == kZones ? 1 : d + 1; }

// Sets every slot of a ring to the state its zone should have, each slot once.
template <typename Armed>
void Arm(std::vector<engine::Ref<engine::GameObject>>& ring, Armed armed)
{
    for (int slot = 0; slot <= kZones; ++slot)
        activity::Slot(ring, slot)->SetActive(armed(ZoneIn(slot)));
}

} // namespace

void ScriptRotateNew::FindName()
{
    engine::FindNumbered(plusCol, kForwardStem, 1, kZones, engine::NumberedSlots::ByNumber);
    engine::FindNumbered(deleteCol, kBackwardStem, 1, kZones, engine::NumberedSlots::ByNumber);
}

// 241 passes that each disarm slot i of both rings and then arm the window again: backward slots
// 240 down to 221 and forward slots 0 to 20. An empty slot stops the passes where they meet it.
void ScriptRotateNew::Start()
{
    FindName();
    for (int i = 0; i <= kZones; ++i) {
        activity::Slot(deleteCol, i)->SetActive(false);
        activity::Slot(plusCol, i)->SetActive(false);
        for (int slot = kZones; slot > kZones - kWindow; --slot)
            activity::Slot(deleteCol, slot)->SetActive(true);
        for (int slot = 0; slot <= kWindow; ++slot)
            activity::Slot(plusCol, slot)->SetActive(true);
    }
}

void ScriptRotateNew::OnTriggerEnter(engine::Collider& other)
{
    const std::string& name = other.gameObject().name;
    if (const int k = ZoneNumber(name, kForwardStem)) {
        RotateFollow::plus = true;
        Arm(plusCol, [k](int zone) { return zone != Before(k) && zone != k; });
        Arm(deleteCol, [k](int zone) { return zone == Before(k); });
    } else if (const int d = ZoneNumber(name, kBackwardStem)) {
        RotateFollow::delete_ = true;
        Arm(deleteCol, [d](int zone) { return zone != d && zone != After(d); });
        Arm(plusCol, [d](int zone) { return zone == After(d); });
    }
}

void ScriptRotateNew::Describe(engine::TypeBuilder<ScriptRotateNew>& t)
{
    t.Field(VANTREL_MEMBER(ScriptRotateNew, plusCol))
        .Field(VANTREL_MEMBER(ScriptRotateNew, deleteCol))
        .Op(VANTREL_MEMBER(ScriptRotateNew, FindName));
}

VANTREL_CONTENT_COMPONENT(ScriptRotateNew)

} // namespace vantrel
