// INI documents: read, write, read again. What was read once is written the same
// way after a second reading, and every entry that could be written reads back.

#include <sstream>

#include "framework/serialization/MemIniFileEx.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Quendo::System::Utils::Serialization::MemIniFileEx::TMemIniFileEx;

std::string written(const TMemIniFileEx& ini) {
    std::ostringstream out;
    FUZZ_CHECK(ini.writeToStream(out));
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [document, entry] = Quendo::Fuzzing::splitAtNul(Quendo::Fuzzing::asText(data, size));
    TMemIniFileEx first;
    std::istringstream in{std::string(document)};
    FUZZ_CHECK(first.loadFromStream(in));

    // An entry from the input's tail, as section, name and value separated by NUL.
    const auto parts = Quendo::Fuzzing::splitAt(entry, '\0');
    if (parts.size() == 3 && first.writeString(parts[0], parts[1], parts[2])) {
        FUZZ_CHECK(first.readString(parts[0], parts[1], "") == parts[2]);
    }

    const std::string text = written(first);
    TMemIniFileEx second;
    std::istringstream again(text);
    FUZZ_CHECK(second.loadFromStream(again));
    FUZZ_CHECK(written(second) == text);
    if (parts.size() == 3 && first.valueExists(parts[0], parts[1])) {
        FUZZ_CHECK(second.readString(parts[0], parts[1], "") ==
                   first.readString(parts[0], parts[1], ""));
    }
    return 0;
}
