#include "framework/diagnostics/NullOpService.h"

#include <memory>

#include "framework/diagnostics/ServiceLocator.h"

namespace Quendo::System::Utils::Checkpoints::NullOpService {

void TSourceCheckpointServiceNullOp::checkpoint(TSourceCheckpointCharacteristics,
                                                const std::string&) {}

void TSourceCheckpointServiceNullOp::checkpointException(const std::exception&,
                                                         TSourceCheckpointCharacteristics,
                                                         const std::string&) {}

namespace {

// Start-up section of the unit.
struct TStartUp {
    TStartUp() {
        const auto locator = ServiceLocator::getServiceLocator();
        if (!locator) return;  // no locator: checkpoints report that no service resolves
        try {
            locator->registerService<ISourceCheckpointService>(
                std::make_shared<TSourceCheckpointServiceNullOp>());
        } catch (const ServiceLocator::EServiceLocatorException&) {
            // A service pinned by a unit that started earlier stays.
        }
    }
};
const TStartUp startUp;

}  // namespace
}  // namespace Quendo::System::Utils::Checkpoints::NullOpService

// Named in the library's link options so that every program linking the library
// contains this unit and runs its start-up section.
extern "C" const char kuvo_diagnostics_null_op_service_unit = 0;
