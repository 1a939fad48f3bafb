#pragma once
// The checkpoint service that ignores every checkpoint.
//
// At start-up this unit registers one instance in the process's service locator as
// the ISourceCheckpointService (plain registration, so a program may replace it),
// so that checkpoints work before anybody chose a service. Stateless; safe from
// any thread.

#include <exception>
#include <string>

#include "framework/diagnostics/Checkpoints.h"

namespace Quendo::System::Utils::Checkpoints::NullOpService {

using Common::ISourceCheckpointService;
using Common::TSourceCheckpointCharacteristics;

class TSourceCheckpointServiceNullOp final : public ISourceCheckpointService {
public:
    void checkpoint(TSourceCheckpointCharacteristics characteristics,
                    const std::string& description) override;
    void checkpointException(const std::exception& exception,
                             TSourceCheckpointCharacteristics characteristics,
                             const std::string& description) override;
};

}  // namespace Quendo::System::Utils::Checkpoints::NullOpService
