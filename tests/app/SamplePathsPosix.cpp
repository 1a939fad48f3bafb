/*
 * Fills in the sample paths for systems with one file tree, where a share is a folder such as
 * /mnt/q/ and a drive root is a mount point. The header has to be included, since its extern
 * declarations give these constants external linkage.
 */
#include "platform/Volumes.h"
#include "tests/app/SamplePaths.h"

namespace Quendo::Testing::Wizard::Sample {

const std::string DRIVE_ROOT = "/";
const std::string SHARE_ROOT = "/mnt/q/";
const std::string SHARE_NAME = "//qsrv01/quendo";
const std::string DATA_SHARE_NAME = "//qsrv01/daten";
const std::string SERVER_PATH = "/srv/daten/quendo";
const std::string PROGRAM_ON_SHARE = "/mnt/q/KuvoOnlineCheck";
const std::string PROGRAM_ON_LOCAL_DISK = "/mnt/quendo/KuvoOnlineCheck";

const std::vector<std::pair<std::string, std::uint32_t>> NETWORK_START_DRIVES = {
    {"/", Quendo::Platform::DRIVE_FIXED},
    {"/mnt/q/", Quendo::Platform::DRIVE_REMOTE},
    {"/mnt/q/local/", Quendo::Platform::DRIVE_FIXED}};
// The longest root that fits decides: /mnt/q/local/ wins over /mnt/q/, while /mnt/quendo/ fits
// only / and is local.
const std::vector<TNetworkStartCase> NETWORK_START_CASES = {
    {"remote drive", "/mnt/q/KuvoOnlineCheck", true},
    {"name that only starts like it", "/mnt/quendo/KuvoOnlineCheck", false},
    {"local below remote", "/mnt/q/local/KuvoOnlineCheck", false},
    {"local disk", "/opt/kuvo/KuvoOnlineCheck", false}};

const bool SYSTEM_FOLDER_DIALOG = false;
const bool DISPLAY_CAN_BE_MISSING = true;

}  // namespace Quendo::Testing::Wizard::Sample
