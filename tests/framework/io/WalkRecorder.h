/*
 * Flattens the three visitor call-backs into one list of events, in the order the walker makes
 * them. Each event is stored first and then shown to an optional answer function, whose result
 * steers the walk. Tests read the list once the walk has returned.
 */
#pragma once
// A visitor that records every call-back and answers as a test tells it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/io/FilesystemWalker.h"

namespace Quendo::Testing {

using namespace Quendo::System::IO::FilesystemWalker;

struct TVisitEvent {
    char kind;  // 'F' file, 'D' folder, 'X' failure
    std::string path;
    // The depth for kinds 'F' and 'D', the platform error code for 'X', so check kind first.
    std::uint32_t depthOrError;
    std::string parent;
    std::uint64_t size;
    std::uint32_t attributes;
};

class TWalkRecorder final : public IFileVisitor {
public:
    using TAnswer = std::function<eFILE_VISIT_RESULT(const TVisitEvent&)>;

    explicit TWalkRecorder(TAnswer answer = {}) : FAnswer(std::move(answer)) {}

    eFILE_VISIT_RESULT onFileVisit(const IWin32FindData& d) override {
        return record({'F', d.getFilename(), d.getDepth(), d.getParent(), d.getFilesize(),
                       d.getFileAttributes()});
    }
    eFILE_VISIT_RESULT onDirVisit(const IWin32FindData& d) override {
        return record(
            {'D', d.getFilename(), d.getDepth(), d.getParent(), 0, d.getFileAttributes()});
    }
    eFILE_VISIT_RESULT onVisitFailed(const std::string& path, std::uint32_t error) override {
        return record({'X', path, error, {}, 0, 0});
    }

    std::vector<TVisitEvent> events;

    // Paths of the recorded events of one kind, in order.
    std::vector<std::string> paths(char kind) const {
        std::vector<std::string> result;
        for (const auto& e : events) {
            if (e.kind == kind) result.push_back(e.path);
        }
        return result;
    }

private:
    eFILE_VISIT_RESULT record(TVisitEvent event) {
        events.push_back(std::move(event));
        // The event has been moved into the list, so the stored one is passed on. With no answer
        // function the walk continues.
        return FAnswer ? FAnswer(events.back()) : FILE_VISIT_RESULT_CONTINUE;
    }
    TAnswer FAnswer;
};

}  // namespace Quendo::Testing
