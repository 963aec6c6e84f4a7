/*
 * Decides whether content data may name a place on disk: one test reads the name's text alone, the
 * other resolves both paths.
 */
#include "content/ContentStore.hpp"

#include <algorithm>
#include <system_error>

namespace vantrel {

namespace fs = std::filesystem;

bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool LiesStrictlyInside(const fs::path& folder, const fs::path& path)
{
    if (folder.empty() || path.empty())
        return false;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path inner = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Compared part by part, not as text: for /a/b, /a/bc differs at the last part while /a/b/c
    // uses up the base.
    auto [b, i] = std::mismatch(base.begin(), base.end(), inner.begin(), inner.end());
    return b == base.end() && i != inner.end() && !i->empty();
}

} // namespace vantrel
