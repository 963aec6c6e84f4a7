// The app's public statics, declared once in their class's header and registered there. A static
// outlives scenes, so the engine keeps a table of them for three readers:
//   - the runner and the tests read them by name, as text ("SystemLock.isLock" reads "false");
//   - the tests' one reset, `ResetStatics()`, puts every one back to the value it held at program
//     start, so no test carries its state into the next and no static can be left out of the reset;
//   - the reset requests, flags that the AR screen's close raises together, in a fixed order.
//
// A static is defined inline in its class and registered by one line after the class, in the same
// header:
//
//   class RotateModelAndroid : public engine::Component {
//   public:
//       inline static bool Drag = false;
//   };
//   VANTREL_STATIC(RotateModelAndroid, Drag)
//
// A reset request is one line in its class, which declares the flag (a bool, false at start),
// registers it as a static and gives its place among the requests that `RaiseResetRequests()`
// raises, lowest first:
//
//   class CircleSilde : public engine::Component {
//   public:
//       VANTREL_RESET_REQUEST(CircleSilde, CheckCircleRotate_1, 1);
//   };
//
// NOTE: the reset's value is read when the static registers, so the static must be initialised by
// then: an inline static defined above the registration line is, in every translation unit.
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Texts of values: "true"/"false", whole numbers in decimal, floats as their shortest text,
// strings as they are, handles as the object's path (or "none"). A static of another type is
// reset like any other but has no text.
std::string StaticText(bool value);
std::string StaticText(int value);
std::string StaticText(float value);
std::string StaticText(const std::string& value);
std::string StaticText(const std::optional<std::string>& value);
std::string StaticText(const Object* object);
template <typename T>
std::string StaticText(const Ref<T>& handle)
{
    return StaticText(static_cast<const Object*>(handle.Get()));
}

// Registers a static under its name, with its reader (empty for a static that has no text) and
// its reset. A second registration of a name replaces the first.
bool RegisterStatic(std::string name, std::function<std::string()> read, std::function<void()> reset);
// The static's current text; none for a name that is not registered or has no text.
std::optional<std::string> ReadStatic(std::string_view name);
// Every registered name, in name order.
std::vector<std::string> StaticNames();
// Every registered static back to the value it held when it registered.
void ResetStatics();

// Adds a registered flag to the reset requests at `order`; flags of equal order are raised in
// name order.
bool RegisterResetRequest(std::string name, int order, bool* flag);
// Raises every reset request, lowest order first.
void RaiseResetRequests();
// The reset requests' names, in the order `RaiseResetRequests()` raises them.
std::vector<std::string> ResetRequestNames();

// Registers the static at `Address` once, however many translation units include its header. The
// reset keeps a copy of the value the static holds now.
template <auto* Address>
bool RegisterStaticAt(const char* name)
{
    static const bool registered = [name] {
        std::function<std::string()> read;
        if constexpr (requires { StaticText(*Address); })
            read = [] { return StaticText(*Address); };
        return RegisterStatic(name, std::move(read), [start = *Address] { *Address = start; });
    }();
    return registered;
}

template <bool* Flag>
bool RegisterResetRequestAt(const char* name, int order)
{
    static const bool registered = RegisterStaticAt<Flag>(name) && RegisterResetRequest(name, order, Flag);
    return registered;
}

#define VANTREL_STATIC(Type, member)                                                                         \
    [[maybe_unused]] static const bool VANTREL_CONCAT(static_registered_, __COUNTER__) =                     \
        ::engine::RegisterStaticAt<&Type::member>(#Type "." #member);

#define VANTREL_RESET_REQUEST(Type, member, order)                                                           \
    inline static bool member = false;                                                                       \
    inline static const bool member##_registered_ =                                                          \
        ::engine::RegisterResetRequestAt<&Type::member>(#Type "." #member, order)

} // namespace engine
