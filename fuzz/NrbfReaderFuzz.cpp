// Feeds arbitrary bytes to the version-file reader. Besides the sanitizers' checks it holds the
// codec to one property: whatever the reader accepts as a grade record, the writer writes back to
// a stream that reads as the same tokens.
#include "platform/formats/nrbf.hpp"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace engine::nrbf;
    const std::span<const std::uint8_t> stream(data, size);

    const auto document = Read(stream);
    if (document.ok() && document->Find(document->rootId) == nullptr)
        std::abort(); // a document the reader returns always holds its root

    const std::vector<std::string> members = {"versionAppM1_1", "versionAppM1_2"};
    const auto tokens = ReadStringRecord(stream, "VersionDataM1", members);
    if (!tokens.ok())
        return 0;
    const auto written = WriteStringRecord("VersionDataM1", kAppLibraryName,
                                           {{members[0], (*tokens)[0]}, {members[1], (*tokens)[1]}},
                                           Sharing::ShareIdentical);
    if (!written.ok())
        std::abort();
    const auto again = ReadStringRecord(*written, "VersionDataM1", members);
    if (!again.ok() || *again != *tokens)
        std::abort();
    return 0;
}
