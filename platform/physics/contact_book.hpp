// The trigger contacts of one collision world, kept from fixed step to fixed step: the 3D triggers
// (triggers.hpp) and the 2D boxes (physics2d.hpp) each keep one, for their own kind of collider.
//
// At each step the world finds its touching pairs (`StartStep`, then `Found` for each, in any order
// and as often as Bullet lists them), and `FinishStep` compares them with the pairs of the step
// before and reports, in this order: exits (the pairs owed by colliders that stopped taking part
// since the last step, and the pairs that no longer touch), enters (pairs that touch for the first
// time) and stays (every pair that touches, an entered one too). Within each group the pairs run in
// creation order: by the older collider of the pair, then by the other. The step's reports are
// worked out before the first hook runs, so that a hook that ends or starts a contact changes only
// the next step's; a collider that is destroyed reports the exits it owes as it goes.
//
// A report reaches every component of both objects (disabled components too), older collider's
// object first, through the hooks the world names, with the other collider; an object that is no
// longer active, or is being destroyed, hears nothing, and a side destroyed by the other's hooks
// hears nothing either.
#pragma once

#include "platform/core/dispatch.hpp"
#include "platform/core/object.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// The component hooks that one kind of collider's contacts call, with their names for the log.
template <typename C>
struct ContactHooks {
    using Hook = void (Component::*)(C&);
    Hook enter, stay, exit;
    const char* enterName;
    const char* stayName;
    const char* exitName;
};

template <typename C>
class ContactBook {
public:
    explicit ContactBook(const ContactHooks<C>& hooks) : hooks_(hooks) {}

    // Nothing touches and no exit is owed: a step with nothing to look at reports nothing.
    bool idle() const { return current_.empty() && pendingExits_.empty(); }

    void StartStep() { next_.clear(); }
    void Found(C& a, C& b)
    {
        C* first = &a;
        C* second = &b;
        if (second->instanceId() < first->instanceId())
            std::swap(first, second);
        next_.push_back({first, second, first->instanceId(), second->instanceId()});
    }
    void FinishStep();

    // The collider stopped taking part: its contacts end, and their exits are owed to the next step.
    void Left(C& collider);
    // The collider is being destroyed: the exits it owes are reported now.
    void Destroying(C& collider);

    // Whether the two colliders touch as of the last step.
    bool Touching(const C& a, const C& b) const
    {
        return std::any_of(current_.begin(), current_.end(), [&](const Contact& c) {
            return (c.first == &a && c.second == &b) || (c.first == &b && c.second == &a);
        });
    }
    // How many pairs touch as of the last step.
    size_t touchingPairs() const { return current_.size(); }

private:
    enum class Kind { Enter, Stay, Exit };
    struct Contact {
        C* first; // the older collider
        C* second;
        uint64_t firstId, secondId;
        bool operator<(const Contact& o) const
        {
            return firstId != o.firstId ? firstId < o.firstId : secondId < o.secondId;
        }
        bool operator==(const Contact& o) const { return firstId == o.firstId && secondId == o.secondId; }
    };
    struct Report {
        Kind kind;
        Ref<C> first, second;
    };
    struct Exit {
        Contact pair;
        Ref<C> first, second;
    };

    void Deliver(const Report& report) const;
    void Deliver(Kind kind, C& self, C& other) const;

    ContactHooks<C> hooks_;
    std::vector<Contact> current_;
    std::vector<Contact> next_;
    std::vector<Exit> pendingExits_;
    // Kept between steps so that a step does not allocate its list anew.
    std::vector<Report> reports_;
};

template <typename C>
void ContactBook<C>::FinishStep()
{
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());

    // Exits: the pairs whose collider left since the last step and those that no longer touch.
    std::vector<Exit> exits = std::move(pendingExits_);
    pendingExits_.clear();
    std::vector<Contact> entered;
    auto was = current_.begin(), is = next_.begin();
    while (was != current_.end() || is != next_.end()) {
        if (is == next_.end() || (was != current_.end() && *was < *is)) {
            exits.push_back({*was, was->first, was->second});
            ++was;
        } else if (was == current_.end() || *is < *was) {
            entered.push_back(*is++);
        } else {
            ++was, ++is;
        }
    }
    std::stable_sort(exits.begin(), exits.end(), [](const Exit& x, const Exit& y) { return x.pair < y.pair; });
    current_.swap(next_);

    reports_.clear();
    for (const Exit& exit : exits)
        reports_.push_back({Kind::Exit, exit.first, exit.second});
    for (const Contact& contact : entered)
        reports_.push_back({Kind::Enter, contact.first, contact.second});
    for (const Contact& contact : current_)
        reports_.push_back({Kind::Stay, contact.first, contact.second});
    // Hooks may start or end contacts (they queue exits for the next step); the list is this step's.
    std::vector<Report> reports = std::move(reports_);
    for (const Report& report : reports)
        Deliver(report);
    reports.clear();
    reports_ = std::move(reports);
}

template <typename C>
void ContactBook<C>::Left(C& collider)
{
    auto touches = [&](const Contact& c) { return c.first == &collider || c.second == &collider; };
    for (const Contact& contact : current_)
        if (touches(contact))
            pendingExits_.push_back({contact, contact.first, contact.second});
    std::erase_if(current_, touches);
}

template <typename C>
void ContactBook<C>::Destroying(C& collider)
{
    std::vector<Exit> owed;
    std::erase_if(pendingExits_, [&](const Exit& exit) {
        bool mine = exit.pair.first == &collider || exit.pair.second == &collider;
        if (mine)
            owed.push_back(exit);
        return mine;
    });
    for (const Exit& exit : owed)
        Deliver({Kind::Exit, exit.first, exit.second});
}

template <typename C>
void ContactBook<C>::Deliver(const Report& report) const
{
    C* first = report.first.Get();
    C* second = report.second.Get();
    if (!first || !second)
        return;
    Deliver(report.kind, *first, *second);
    // The first side's hooks may have destroyed the second at once.
    if ((first = report.first.Get()) && (second = report.second.Get()))
        Deliver(report.kind, *second, *first);
}

template <typename C>
void ContactBook<C>::Deliver(Kind kind, C& self, C& other) const
{
    GameObject& object = self.gameObject();
    if (!object.activeInHierarchy() || object.destroyPending())
        return;
    // A hook may add or destroy components: call the ones there now that are still alive. A step
    // makes a few hundred of these calls, so the usual handful of components is kept on the stack.
    constexpr size_t kInline = 8;
    std::array<Ref<Component>, kInline> held;
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (const auto& c : object.components()) {
        if (count < kInline)
            held[count] = Ref<Component>(c.get());
        else
            more.emplace_back(c.get());
        ++count;
    }
    const auto hook = kind == Kind::Enter ? hooks_.enter : kind == Kind::Stay ? hooks_.stay : hooks_.exit;
    const char* name = kind == Kind::Enter ? hooks_.enterName : kind == Kind::Stay ? hooks_.stayName : hooks_.exitName;
    Ref<C> otherRef(&other);
    for (size_t k = 0; k < count; ++k) {
        const Ref<Component>& ref = k < kInline ? held[k] : more[k - kInline];
        Component* c = ref.Get();
        if (!c || c->destroyPending() || !otherRef || !object.activeInHierarchy())
            continue;
        Guarded({.component = c, .hook = name}, [c, hook, &other] { (c->*hook)(other); });
    }
}

} // namespace engine
