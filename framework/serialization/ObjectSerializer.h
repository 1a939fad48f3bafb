#pragma once
// The writing half of a serialization format (INI, JSON, XML).
//
// The mapper (ObjectSerializationBase.h) announces every object under its unique key
// and then writes the object's values addressed by that key (parentKey) and the
// property key. The format builds an in-memory document and writes it out in
// writeToStream. Every operation answers false instead of raising: for a value or a
// child whose parent key was never announced, for a key that is already taken, for
// text the format cannot represent, and for a failing stream.
// One instance is used by one thread at a time; reset empties the document.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Quendo::System::Utils::Serialization::ObjectSerializer {

class IObjectSerializer {
public:
    virtual ~IObjectSerializer() = default;

    // A child object under the object parentKey.
    virtual bool serializeObject(const std::string& parentKey, const std::string& key,
                                 std::int64_t serialVersionUID) = 0;
    // The top-level object.
    virtual bool serializeObject(const std::string& key, std::int64_t serialVersionUID) = 0;

    virtual bool serializeInteger(const std::string& parentKey, const std::string& key,
                                  std::int32_t value) = 0;
    virtual bool serializeInt64(const std::string& parentKey, const std::string& key,
                                std::int64_t value) = 0;
    virtual bool serializeString(const std::string& parentKey, const std::string& key,
                                 const std::string& value) = 0;
    virtual bool serializeFloat(const std::string& parentKey, const std::string& key,
                                double value) = 0;
    virtual bool serializeBoolean(const std::string& parentKey, const std::string& key,
                                  bool value) = 0;
    virtual bool serializeByteArray(const std::string& parentKey, const std::string& key,
                                    const std::vector<std::uint8_t>& value) = 0;
    virtual bool serializeStringArray(const std::string& parentKey, const std::string& key,
                                      const std::vector<std::string>& value) = 0;
    // An array property: one unique key per element, an empty key for an absent
    // element. Every present element is announced here with serialVersionUID; its
    // values follow under its key.
    virtual bool serializeObjectArray(const std::string& parentKey, const std::string& key,
                                      const std::vector<std::string>& keys,
                                      std::int64_t serialVersionUID) = 0;

    virtual bool writeToStream(std::ostream& stream) = 0;
    virtual void reset() = 0;
};

}  // namespace Quendo::System::Utils::Serialization::ObjectSerializer
