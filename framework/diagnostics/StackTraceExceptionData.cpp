/*
 * Builds the immutable record of one exception and compares two such records, following the links
 * to wrapped exceptions down the chain.
 */
#include "framework/diagnostics/StackTraceExceptionData.h"

#include <utility>

#include "framework/diagnostics/ExceptionStackTraceInformation.h"

namespace Quendo::System::Lang::StackTrace::StackTraceExceptionData {

// The pointer is tested before it is moved from, and the empty information replaces a null one, so
// equalsExceptionData can dereference FStackTraceInfo without a check.
TStackTraceExceptionData::TStackTraceExceptionData(
    std::type_index exceptClass, std::string message,
    std::shared_ptr<IExceptionStackTraceInformation> stackTraceInfo,
    IOptional<std::shared_ptr<IStackTraceExceptionData>> nestedData)
    : FExceptClass(exceptClass),
      FMessage(std::move(message)),
      FStackTraceInfo(
          stackTraceInfo
              ? std::move(stackTraceInfo)
              : ExceptionStackTraceInformation::TExceptionStackTraceInformation::getEmptyInfo()),
      FNestedExceptionData(std::move(nestedData)) {}

bool TStackTraceExceptionData::equalsExceptionData(const IStackTraceExceptionData& other) const {
    // Stops at the first difference, class and message first. The nested comparison recurses one
    // level per wrapped exception, so a present nested value must hold a non-null pointer.
    return FExceptClass == other.getExceptClass() && FMessage == other.getMessage() &&
           FStackTraceInfo->equalsInformation(*other.getStackTraceInfo()) &&
           FNestedExceptionData.equalsOptional(other.getNestedExceptionData(),
                                               [](const auto& left, const auto& right) {
                                                   return left->equalsExceptionData(*right);
                                               });
}

}  // namespace Quendo::System::Lang::StackTrace::StackTraceExceptionData
