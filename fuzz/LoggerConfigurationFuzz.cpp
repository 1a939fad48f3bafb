// Logger configurations in JSON and XML through the serialization framework. The
// first byte picks the format. A document that reads as a configuration is written,
// read and written again, and both writings are the same.

#include "framework/logging/Configuration.h"
#include "framework/serialization/JSONSerialization.h"
#include "framework/serialization/XMLSerialization.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Quendo::Common::Logging::Configuration::TLoggerConfiguration;

template <typename Format>
void roundTrip(const std::string& document) {
    const auto read = Format::deserialize(document);
    if (!read.isPresent()) return;
    const std::string once = Format::serialize(read.get());
    FUZZ_CHECK(!once.empty());
    const auto again = Format::deserialize(once);
    FUZZ_CHECK(again.isPresent());
    FUZZ_CHECK(Format::serialize(again.get()) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string document(Quendo::Fuzzing::asText(data + 1, size - 1));
    using namespace Quendo::System::Utils::Serialization;
    if (data[0] % 2 == 0) {
        roundTrip<JSONSerialization::TJSONSerialization<TLoggerConfiguration>>(document);
    } else {
        roundTrip<XMLSerialization::TXMLSerialization<TLoggerConfiguration>>(document);
    }
    return 0;
}
