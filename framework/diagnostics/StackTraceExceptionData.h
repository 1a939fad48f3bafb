#pragma once
// An exception as the stack-trace formatter prints it: its class, its full text,
// where it was raised, and the same for the exception it wraps. Immutable; share it
// freely between threads.

#include <memory>
#include <string>
#include <typeindex>

#include "framework/diagnostics/StackTraceCommon.h"

namespace Quendo::System::Lang::StackTrace::StackTraceExceptionData {

using Common::IExceptionStackTraceInformation;
using Common::IStackTraceExceptionData;
using Functional::Monads::IOptional;

class TStackTraceExceptionData final : public IStackTraceExceptionData {
public:
    // A null stackTraceInfo stands for the empty information (no capture).
    TStackTraceExceptionData(std::type_index exceptClass, std::string message,
                             std::shared_ptr<IExceptionStackTraceInformation> stackTraceInfo,
                             IOptional<std::shared_ptr<IStackTraceExceptionData>> nestedData);

    std::type_index getExceptClass() const override { return FExceptClass; }
    std::string getMessage() const override { return FMessage; }
    std::shared_ptr<IExceptionStackTraceInformation> getStackTraceInfo() const override {
        return FStackTraceInfo;
    }
    IOptional<std::shared_ptr<IStackTraceExceptionData>> getNestedExceptionData() const override {
        return FNestedExceptionData;
    }
    bool equalsExceptionData(const IStackTraceExceptionData& other) const override;

private:
    std::type_index FExceptClass;
    std::string FMessage;
    std::shared_ptr<IExceptionStackTraceInformation> FStackTraceInfo;
    IOptional<std::shared_ptr<IStackTraceExceptionData>> FNestedExceptionData;
};

}  // namespace Quendo::System::Lang::StackTrace::StackTraceExceptionData
