#pragma once
// One resolved stack frame: its addresses and what the debug information tells
// about it. Immutable; share it freely between threads.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/diagnostics/StackTraceCommon.h"

namespace Quendo::System::Lang::StackTrace::StackFrameInfo {

using Common::IStackFrameInfo;
using Common::TStackFrames;
using Functional::Monads::IOptional;

class TStackFrameInfo final : public IStackFrameInfo {
public:
    // Empty names and a line number of 0 stand for "not known".
    TStackFrameInfo(const void* codeAddress, const void* virtualCodeAddress, std::string moduleName,
                    std::string unitName, std::string routineName, std::uint32_t lineNumber);

    const void* getCodeAddress() const override { return FCodeAddress; }
    const void* getVirtualCodeAddress() const override { return FVirtualCodeAddress; }
    IOptional<std::string> getUnitName() const override;
    IOptional<std::string> getRoutineName() const override;
    IOptional<std::string> getModuleName() const override;
    IOptional<std::uint32_t> getLineNumber() const override;
    bool equalsStackFrameInfo(const IStackFrameInfo& other) const override;

private:
    const void* FCodeAddress;
    const void* FVirtualCodeAddress;
    std::string FModuleName;
    std::string FUnitName;
    std::string FRoutineName;
    std::uint32_t FLineNumber;
};

// True when both lists have the same length and pairwise equal frames.
bool equalsStackFrames(const TStackFrames& left, const TStackFrames& right);

// The frame as one line of a trace, without line break:
// "[code](virtual) module!routine(unit:line)", or "[code](virtual) module!routine"
// without a unit. Addresses are upper-case hexadecimal with at least 8 digits; a
// missing module, routine or line is written "unknown".
std::string formatStackFrame(const IStackFrameInfo& frame);

}  // namespace Quendo::System::Lang::StackTrace::StackFrameInfo
