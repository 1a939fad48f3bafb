#pragma once
// A checkpoint service for tests: records every checkpoint, and while it lives it is
// the process's ISourceCheckpointService. Destroying the scope puts a null service
// back, as the process has it after start-up.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/diagnostics/Checkpoints.h"
#include "framework/diagnostics/NullOpService.h"
#include "framework/diagnostics/ServiceLocator.h"

namespace Quendo::Tests {

class TRecordingCheckpointService final
    : public System::Utils::Checkpoints::Common::ISourceCheckpointService {
public:
    using TCharacteristics = System::Utils::Checkpoints::Common::TSourceCheckpointCharacteristics;
    struct TCheckpoint {
        TCharacteristics characteristics;
        std::string description;
        bool operator==(const TCheckpoint&) const = default;
    };

    void checkpoint(TCharacteristics characteristics, const std::string& description) override {
        const std::lock_guard<std::mutex> hold(FMutex);
        FCheckpoints.push_back({characteristics, description});
    }
    void checkpointException(const std::exception& exception, TCharacteristics characteristics,
                             const std::string& description) override {
        checkpoint(characteristics, description + " / " + exception.what());
    }

    std::vector<TCheckpoint> getCheckpoints() const {
        const std::lock_guard<std::mutex> hold(FMutex);
        return FCheckpoints;
    }

private:
    mutable std::mutex FMutex;
    std::vector<TCheckpoint> FCheckpoints;
};

// Installs a recording service in the process's locator for the life of the scope.
class TRecordingCheckpointScope {
public:
    TRecordingCheckpointScope() {
        System::Utils::ServiceLocator::getServiceLocator()
            ->registerService<System::Utils::Checkpoints::Common::ISourceCheckpointService>(
                FService);
    }
    ~TRecordingCheckpointScope() {
        System::Utils::ServiceLocator::getServiceLocator()
            ->registerService<System::Utils::Checkpoints::Common::ISourceCheckpointService>(
                std::make_shared<
                    System::Utils::Checkpoints::NullOpService::TSourceCheckpointServiceNullOp>());
    }
    TRecordingCheckpointScope(const TRecordingCheckpointScope&) = delete;
    TRecordingCheckpointScope& operator=(const TRecordingCheckpointScope&) = delete;

    std::vector<TRecordingCheckpointService::TCheckpoint> getCheckpoints() const {
        return FService->getCheckpoints();
    }

private:
    std::shared_ptr<TRecordingCheckpointService> FService =
        std::make_shared<TRecordingCheckpointService>();
};

}  // namespace Quendo::Tests
