// A developer probe of a version address: it asks the address like a version fetcher (at start and
// at each press of M) and shows and logs the reply, without deciding anything.
#pragma once

#include "content/ReplyFetcher.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class TestJson : public ReplyFetcher {
public:
    static void Describe(engine::TypeBuilder<TestJson>& t);

    // A reply was read; nothing reads it.
    inline static bool CheckURL = false;

    void Start() override;

protected:
    void OnReply() override;
};
VANTREL_STATIC(TestJson, CheckURL)

} // namespace vantrel
