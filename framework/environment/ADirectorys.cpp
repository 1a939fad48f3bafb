#include "framework/environment/ADirectorys.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Process.h"

namespace Quendo::System::Windows::ADirectorys {

using Quendo::Platform::PATH_DELIMITER;

std::string TADirectorys::AGetModulePathWithFile() {
    return Quendo::Platform::executablePath();
}

std::string TADirectorys::AGetModulePath() {
    std::string path = AGetModulePathWithFile();
    const auto last = path.rfind(PATH_DELIMITER);
    path.erase(last == std::string::npos ? 0 : last + 1);
    return path;
}

std::string TADirectorys::includeTrailingPathDelimiter(std::string path) {
    return Quendo::Platform::withTrailingDelimiter(std::move(path));
}

}  // namespace Quendo::System::Windows::ADirectorys
