#pragma once
// Documents embedded in the program at build time, found by name.
//
// findResource asks the registry in use: the built-in one, which holds what the build
// embedded (resources/), unless a test has installed a replacement with
// TScopedResourceRegistry (for example an empty TResourceTable to simulate a missing
// resource). Answers a copy of the bytes, so nothing returned depends on the lifetime
// of the registry that answered.
//
// Thread safety: lookups may run on any thread, also while a replacement is installed
// or removed; a lookup that races with the switch is answered by either registry.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quendo::Platform {

// One resource of the build: its name and its bytes, both with static storage.
struct TEmbeddedResource {
    std::string_view name;
    std::string_view bytes;
};

// The resources embedded by the build, defined in the source that kuvo_resources
// generates. The built-in registry calls it, which also keeps the linker from
// dropping the embedded bytes.
std::span<const TEmbeddedResource> embeddedResources();

class IResourceRegistry {
public:
    virtual ~IResourceRegistry() = default;
    // The bytes of the resource called name (names compare exactly), or nothing.
    virtual std::optional<std::string> findResource(std::string_view name) const = 0;
};

// A registry over a fixed table of named byte strings.
class TResourceTable final : public IResourceRegistry {
public:
    TResourceTable() = default;
    explicit TResourceTable(std::map<std::string, std::string, std::less<>> resources)
        : FResources(std::move(resources)) {}

    std::optional<std::string> findResource(std::string_view name) const override;

private:
    std::map<std::string, std::string, std::less<>> FResources;
};

// The bytes of the named resource from the registry in use, or nothing.
std::optional<std::string> findResource(std::string_view name);

// Installs a replacement registry for its lifetime and restores the previous one when
// it ends. Scopes nest; end them in the reverse order of their creation. A null
// replacement raises std::invalid_argument.
class TScopedResourceRegistry {
public:
    explicit TScopedResourceRegistry(std::shared_ptr<const IResourceRegistry> replacement);
    ~TScopedResourceRegistry();
    TScopedResourceRegistry(const TScopedResourceRegistry&) = delete;
    TScopedResourceRegistry& operator=(const TScopedResourceRegistry&) = delete;

private:
    std::shared_ptr<const IResourceRegistry> FPrevious;
};

}  // namespace Quendo::Platform
