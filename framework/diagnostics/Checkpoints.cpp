/*
 * Asks the service locator anew for each checkpoint and holds the service through a shared pointer
 * while the call runs.
 */
#include "framework/diagnostics/Checkpoints.h"

#include <memory>

#include "framework/diagnostics/ServiceLocator.h"

namespace Quendo::System::Utils::Checkpoints::Common {

void checkpointAccessor(TSourceCheckpointCharacteristics characteristics,
                        const std::string& description) {
    const auto locator = ServiceLocator::getServiceLocator();
    std::shared_ptr<ISourceCheckpointService> service;
    // The null test must come first, as tryResolve is called through locator; both failures raise
    // the same exception.
    if (!locator || !locator->tryResolve(service)) {
        throw ESourceCheckpointException("Source checkpoint service failed to resolve");
    }
    service->checkpoint(characteristics, description);
}

}  // namespace Quendo::System::Utils::Checkpoints::Common
