#pragma once
// Text tags attached to a symbol, for tools that look at the code; the program
// itself never reads them. C++ has no attributes that carry values, so a class
// carries its tags as a static member:
//     static inline const SymbolTagAttribute symbolTags{"startup"};
//
// Immutable after construction; safe to share between threads.

#include <string>
#include <utility>
#include <vector>

namespace Quendo::System::Utils::Attributes {

class SymbolTagAttribute {
public:
    // One tag.
    explicit SymbolTagAttribute(std::string tag) : FTags{std::move(tag)} {}
    // The tags as given, in order.
    explicit SymbolTagAttribute(std::vector<std::string> tags) : FTags(std::move(tags)) {}

    const std::vector<std::string>& getTags() const noexcept { return FTags; }

private:
    std::vector<std::string> FTags;
};

}  // namespace Quendo::System::Utils::Attributes
