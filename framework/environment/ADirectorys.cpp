/*
 * Tells where the running executable lives and completes folder texts, leaving the work to the
 * platform layer.
 */
#include "framework/environment/ADirectorys.h"

#include <utility>

#include "platform/PathText.h"
#include "platform/Process.h"

namespace Quendo::System::Windows::ADirectorys {

std::string TADirectorys::AGetModulePathWithFile() {
    return Quendo::Platform::executablePath();
}

std::string TADirectorys::AGetModulePath() {
    // The owned string is built while the temporary path still exists.
    return std::string(Quendo::Platform::folderWithDelimiter(AGetModulePathWithFile()));
}

std::string TADirectorys::includeTrailingPathDelimiter(std::string path) {
    return Quendo::Platform::withTrailingDelimiter(std::move(path));
}

}  // namespace Quendo::System::Windows::ADirectorys
