/*
 * Holds one resolved stack frame, compares frames and lists of frames, and writes a frame as a
 * line of text. Unknown names are stored as empty strings and an unknown line as 0; the getters
 * turn these markers into empty optionals. Comparison and formatting read the other frame through
 * its interface, so they work with any implementation of it.
 */
#include "framework/diagnostics/StackFrameInfo.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

namespace Quendo::System::Lang::StackTrace::StackFrameInfo {

using Functional::Monads::TOptional;

namespace {

IOptional<std::string> presentUnlessEmpty(const std::string& text) {
    return text.empty() ? TOptional<std::string>::empty() : TOptional<std::string>::from(text);
}

std::string addressText(const void* address) {
    // Two digits for each byte of an address and one character for the terminating zero, so 17
    // where pointers have 8 bytes. The format pads with zeros: address 0x4A10 gives 00004A10.
    char text[2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(text, sizeof text, "%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(address));
    return text;
}

}  // namespace

TStackFrameInfo::TStackFrameInfo(const void* codeAddress, const void* virtualCodeAddress,
                                 std::string moduleName, std::string unitName,
                                 std::string routineName, std::uint32_t lineNumber)
    : FCodeAddress(codeAddress),
      FVirtualCodeAddress(virtualCodeAddress),
      FModuleName(std::move(moduleName)),
      FUnitName(std::move(unitName)),
      FRoutineName(std::move(routineName)),
      FLineNumber(lineNumber) {}

IOptional<std::string> TStackFrameInfo::getUnitName() const {
    return presentUnlessEmpty(FUnitName);
}

IOptional<std::string> TStackFrameInfo::getRoutineName() const {
    return presentUnlessEmpty(FRoutineName);
}

IOptional<std::string> TStackFrameInfo::getModuleName() const {
    return presentUnlessEmpty(FModuleName);
}

IOptional<std::uint32_t> TStackFrameInfo::getLineNumber() const {
    return FLineNumber == 0 ? TOptional<std::uint32_t>::empty()
                            : TOptional<std::uint32_t>::from(FLineNumber);
}

// The address comparisons come first, so the optionals are only built and compared for frames
// whose addresses agree.
bool TStackFrameInfo::equalsStackFrameInfo(const IStackFrameInfo& other) const {
    return FCodeAddress == other.getCodeAddress() &&
           FVirtualCodeAddress == other.getVirtualCodeAddress() &&
           getModuleName().equalsOptional(other.getModuleName()) &&
           getUnitName().equalsOptional(other.getUnitName()) &&
           getRoutineName().equalsOptional(other.getRoutineName()) &&
           getLineNumber().equalsOptional(other.getLineNumber());
}

bool equalsStackFrames(const TStackFrames& left, const TStackFrames& right) {
    if (left.size() != right.size()) return false;
    // Frames are paired by position, so the same frames in another order are unequal, while two
    // empty lists are equal. Each compared entry is dereferenced, so neither list may hold a null
    // pointer.
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!left[i]->equalsStackFrameInfo(*right[i])) return false;
    }
    return true;
}

std::string formatStackFrame(const IStackFrameInfo& frame) {
    const std::string unknown = "unknown";
    std::string text = "[" + addressText(frame.getCodeAddress()) + "](" +
                       addressText(frame.getVirtualCodeAddress()) + ") " +
                       frame.getModuleName().orElse(unknown) + "!" +
                       frame.getRoutineName().orElse(unknown);
    const auto unit = frame.getUnitName();
    if (unit.isPresent()) {
        const auto line = frame.getLineNumber();
        text += "(" + unit.get() + ":" + (line.isPresent() ? std::to_string(line.get()) : unknown) +
                ")";
    }
    return text;
}

}  // namespace Quendo::System::Lang::StackTrace::StackFrameInfo
