#pragma once
// Paths of the machine the wizard's tests and screenshots pretend, as the system
// writes them (a file per system, chosen by the build).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quendo::Testing::Wizard::Sample {

// A drive root, which the folder page refuses.
extern const std::string DRIVE_ROOT;
// A file server's share reached as a drive (root with trailing delimiter), its
// network name, and the physical path of the Quendo software on the server.
extern const std::string SHARE_ROOT;
extern const std::string SHARE_NAME;
extern const std::string SERVER_PATH;
// The network name of the data share of the demonstration machine (WizardDriver.h).
extern const std::string DATA_SHARE_NAME;
// The program on that share, and on a local disk.
extern const std::string PROGRAM_ON_SHARE;
extern const std::string PROGRAM_ON_LOCAL_DISK;

// Drive tables and program paths for the network-start decision, beside the UNC
// texts that every system treats alike: (root, drive type) and (name, program
// path, whether that is a network start).
extern const std::vector<std::pair<std::string, std::uint32_t>> NETWORK_START_DRIVES;
struct TNetworkStartCase {
    const char* name;
    std::string executable;
    bool network;
};
extern const std::vector<TNetworkStartCase> NETWORK_START_CASES;

// Whether the folder dialog is the system's own (Windows), not Qt's, and whether a
// session can lack a display (X11 and Wayland).
extern const bool SYSTEM_FOLDER_DIALOG;
extern const bool DISPLAY_CAN_BE_MISSING;

}  // namespace Quendo::Testing::Wizard::Sample
