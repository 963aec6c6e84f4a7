// A kept version token: the whole reply text of a volume's version address as it was when the user
// last took it. A token can also be none: a version file may hold a null for it. None is not the
// empty text (the value a scene gives a token by default) and equals no reply text at all, so a
// volume whose kept token is none always invites an update.
#pragma once

#include "platform/core/registry.hpp"

#include <optional>
#include <string>
#include <utility>

namespace vantrel {

using VersionToken = std::optional<std::string>;

// Ordinal comparison of a kept token with a reply text.
inline bool SameToken(const VersionToken& kept, const std::string& reply) { return kept && *kept == reply; }

// What a text widget shows for a token: none shows as nothing.
inline std::string ShownToken(const VersionToken& token) { return token.value_or(std::string()); }

} // namespace vantrel
