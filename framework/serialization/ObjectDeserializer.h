#pragma once
// The reading half of a serialization format (INI, JSON, XML).
//
// readFromStream loads a whole document and indexes its objects by unique key; it
// answers false for a malformed document. deserializeObject answers whether an object
// of that key exists and carries the given serial version number. The value requests
// store the source's value, or a fallback (defaultValue, or the zero value where a
// format says so) when the source has none or holds a value of another kind, and
// answer true; they answer false only where a format marks a value as malformed. No
// operation raises for bad input.
// One instance is used by one thread at a time; reset drops the loaded document.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Quendo::System::Utils::Serialization::ObjectDeserializer {

class IObjectDeserializer {
public:
    virtual ~IObjectDeserializer() = default;

    virtual bool deserializeObject(const std::string& parentKey, const std::string& key,
                                   std::int64_t serialVersionUID) = 0;
    virtual bool deserializeObject(const std::string& key, std::int64_t serialVersionUID) = 0;

    virtual bool deserializeInteger(const std::string& parentKey, const std::string& key,
                                    std::int32_t& value, std::int32_t defaultValue) = 0;
    virtual bool deserializeInt64(const std::string& parentKey, const std::string& key,
                                  std::int64_t& value, std::int64_t defaultValue) = 0;
    virtual bool deserializeString(const std::string& parentKey, const std::string& key,
                                   std::string& value, const std::string& defaultValue) = 0;
    virtual bool deserializeFloat(const std::string& parentKey, const std::string& key,
                                  double& value, double defaultValue) = 0;
    virtual bool deserializeBoolean(const std::string& parentKey, const std::string& key,
                                    bool& value, bool defaultValue) = 0;
    virtual bool deserializeByteArray(const std::string& parentKey, const std::string& key,
                                      std::vector<std::uint8_t>& value,
                                      const std::vector<std::uint8_t>& defaultValue) = 0;
    virtual bool deserializeStringArray(const std::string& parentKey, const std::string& key,
                                        std::vector<std::string>& value,
                                        const std::vector<std::string>& defaultValue) = 0;
    // The unique keys of the array's elements (an empty key for an absent element).
    // Answers false when an element is not an object of serialVersionUID.
    virtual bool deserializeObjectArray(const std::string& parentKey, const std::string& key,
                                        std::int64_t serialVersionUID,
                                        std::vector<std::string>& keys,
                                        const std::vector<std::string>& defaultKeys) = 0;

    virtual bool readFromStream(std::istream& stream) = 0;
    virtual void reset() = 0;
};

}  // namespace Quendo::System::Utils::Serialization::ObjectDeserializer
