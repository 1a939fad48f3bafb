/*
 * Fills in the sample paths for Windows, where a share is reached through a drive letter and each
 * root ends in a backslash. The header has to be included, since its extern declarations give
 * these constants external linkage.
 */
#include "platform/Volumes.h"
#include "tests/app/SamplePaths.h"

namespace Quendo::Testing::Wizard::Sample {

const std::string DRIVE_ROOT = "C:\\";
const std::string SHARE_ROOT = "Q:\\";
const std::string SHARE_NAME = "\\\\qsrv01\\quendo";
const std::string DATA_SHARE_NAME = "\\\\qsrv01\\daten";
const std::string SERVER_PATH = "D:\\Daten\\Quendo";
const std::string PROGRAM_ON_SHARE = "Q:\\KuvoOnlineCheck.exe";
const std::string PROGRAM_ON_LOCAL_DISK = "C:\\Quendo\\KuvoOnlineCheck.exe";

const std::vector<std::pair<std::string, std::uint32_t>> NETWORK_START_DRIVES = {
    {"C:\\", Quendo::Platform::DRIVE_FIXED}, {"Q:\\", Quendo::Platform::DRIVE_REMOTE}};
const std::vector<TNetworkStartCase> NETWORK_START_CASES = {
    {"remote drive", "Q:\\KuvoOnlineCheck.exe", true},
    {"remote drive in lower case", "q:\\Quendo\\KuvoOnlineCheck.exe", true},
    {"local disk", "C:\\Quendo\\KuvoOnlineCheck.exe", false},
    {"drive not in the table", "R:\\KuvoOnlineCheck.exe", false}};

const bool SYSTEM_FOLDER_DIALOG = true;
const bool DISPLAY_CAN_BE_MISSING = false;

}  // namespace Quendo::Testing::Wizard::Sample
