/*
 * Starts the inherited fetch through LastLogin, then sets the flag and logs the text in OnReply.
 */
#include "app/dev/TestJson.hpp"

#include "platform/core/text.hpp"

namespace vantrel {

using namespace engine;

void TestJson::Describe(TypeBuilder<TestJson>& t) { DescribeReplyFields(t); }

void TestJson::Start() { LastLogin(); }

void TestJson::OnReply()
{
    CheckURL = true;
    Debug::Log(JsonText);
}

VANTREL_COMPONENT(TestJson)

} // namespace vantrel
