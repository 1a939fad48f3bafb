#pragma once
// One-call serialization of an object to and from texts, streams and files.
//
// TSerializationHelper<T, TFormat> is the common part of the format bindings
// (TJSONSerialization<T>, TINISerialization<T>, TXMLSerialization<T>); TFormat supplies
// a static createSerialization() that makes a mapper with the format's pair. Every
// call makes a new mapper, so the functions may run on any number of threads at once.
// Nothing raises: writing answers false or an empty text, reading an absent object.
//
// Files: serializeToFile writes the document only when it was built completely, and
// then creates or truncates the file. deserializeFromFile reads the whole file; a file
// that cannot be read, is no regular file (a pipe or a device, which it never waits
// for), is larger than Platform::MAX_DOCUMENT_SIZE or is shorter than 3 bytes (the
// UTF-8 byte-order mark) gives an absent object, and a leading UTF-8 byte-order mark
// is skipped.

#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "framework/lang/Monads.h"
#include "framework/serialization/ObjectSerializationBase.h"

namespace Quendo::System::Utils::Serialization::SerializationHelper {

using Lang::Functional::Monads::IOptional;
using Lang::Functional::Monads::TOptional;
using ObjectSerializationBase::TObjectSerialization;

namespace detail {
// Creates or truncates the file at path and writes text; false on any failure.
bool writeFileText(const std::string& path, const std::string& text);
// The regular file's bytes without a leading UTF-8 byte-order mark; false when the
// file cannot be read, is no regular file, is too large or is shorter than 3 bytes.
bool readFileText(const std::string& path, std::string& text);
}  // namespace detail

template <typename T, typename TFormat>
class TSerializationHelper {
public:
    TSerializationHelper() = delete;

    // The document as text; an empty text on failure.
    static std::string serialize(const std::shared_ptr<T>& o) {
        auto serialization = TFormat::createSerialization();
        return serializeWith(serialization, o);
    }
    static bool serializeToStream(const std::shared_ptr<T>& o, std::ostream& stream) {
        auto serialization = TFormat::createSerialization();
        return serialization.serialize(o, stream);
    }
    static bool serializeToFile(const std::shared_ptr<T>& o, const std::string& path) {
        auto serialization = TFormat::createSerialization();
        return serializeToFileWith(serialization, o, path);
    }

    static IOptional<std::shared_ptr<T>> deserialize(const std::string& s) {
        std::istringstream stream(s);
        return deserializeFromStream(stream);
    }
    static IOptional<std::shared_ptr<T>> deserializeFromFile(const std::string& path) {
        std::string text;
        if (!detail::readFileText(path, text)) return TOptional<std::shared_ptr<T>>::empty();
        return deserialize(text);
    }
    static IOptional<std::shared_ptr<T>> deserializeFromStream(std::istream& stream) {
        auto serialization = TFormat::createSerialization();
        return serialization.deserialize(stream);
    }

protected:
    static std::string serializeWith(TObjectSerialization<T>& serialization,
                                     const std::shared_ptr<T>& o) {
        std::ostringstream stream;
        return serialization.serialize(o, stream) ? stream.str() : std::string();
    }
    static bool serializeToFileWith(TObjectSerialization<T>& serialization,
                                    const std::shared_ptr<T>& o, const std::string& path) {
        std::ostringstream stream;
        return serialization.serialize(o, stream) && detail::writeFileText(path, stream.str());
    }
};

}  // namespace Quendo::System::Utils::Serialization::SerializationHelper
