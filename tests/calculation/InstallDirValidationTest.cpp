// Which folders count as a Quendo installation, with the messages and log entries
// for those that do not.

#include <gtest/gtest.h>

#include <filesystem>

#include "calculation/InstallDirValidation.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::InstallDirValidation;
using Quendo::Testing::nativePath;
using Quendo::Testing::TRecordingLogger;
using Quendo::Testing::TTempDir;
namespace LoggingCommon = Quendo::System::Logging::Common;

// One text serves for a missing marker file, a marker that is a folder and a folder that does not
// exist. Only the log tells which marker was not found.
const std::vector<std::string> kNoInstallation = {
    "Das gewählte Zielverzeichnis ist keine gültige Quendo-Installation."};
// The verdict's messages are compared as a whole list, so the number and order of these two
// sentences count as well.
const std::vector<std::string> kDriveRoot = {
    "Das Stammverzeichnis des Laufwerks ist keine gültige Quendo Installation.",
    "Bitte wählen Sie ein gültiges Quendo-Verzeichnis aus."};

// Each folder built here differs from the valid one in a single point, so a wrong verdict points
// to the check that failed.
TEST(InstallDirValidationTest, VerdictsAndMessages) {
    TTempDir temp;
    temp.writeFile("Quendo/Stand.ini");
    temp.writeFile("Quendo/Mavrek/Prog/ident.mk");
    temp.writeFile("OhneIdent/Stand.ini");
    temp.writeFile("OhneStand/Mavrek/Prog/ident.mk");
    // A folder bearing the marker's name must not pass for the marker, so asking merely whether
    // the name exists would not be enough.
    temp.makeFolder("StandIstOrdner/Stand.ini");
    temp.writeFile("StandIstOrdner/Mavrek/Prog/ident.mk");
    Quendo::Testing::makeFolderLink(temp / "Quendo", temp / "Verweis");
    // The path of this link does not look like a root. DRIVE_ROOT can only come out if the link is
    // resolved before the comparison.
    Quendo::Testing::makeFolderLink(nativePath("/"), temp / "Wurzel");

    const struct {
        std::string dir;
        eInstallDirState state;
        std::vector<std::string> messages;
    } cases[] = {
        {temp / "Quendo", eInstallDirState::VALID, {}},
        {temp / "Quendo/", eInstallDirState::VALID, {}},
        {temp / "Verweis/", eInstallDirState::VALID, {}},
        {temp / "OhneIdent", eInstallDirState::NO_QUENDO_INSTALLATION, kNoInstallation},
        {temp / "OhneStand", eInstallDirState::NO_QUENDO_INSTALLATION, kNoInstallation},
        {temp / "StandIstOrdner", eInstallDirState::NO_QUENDO_INSTALLATION, kNoInstallation},
        {temp / "Fehlt", eInstallDirState::NO_QUENDO_INSTALLATION, kNoInstallation},
        {nativePath("/"), eInstallDirState::DRIVE_ROOT, kDriveRoot},
        {temp / "Wurzel", eInstallDirState::DRIVE_ROOT, kDriveRoot},
    };
    for (const auto& c : cases) {
        // No logger is given here, so the verdict and its messages must come about without one.
        const auto verdict = validateInstallDir(c.dir, nullptr);
        EXPECT_EQ(verdict.state, c.state) << c.dir;
        // Checked in both directions: isValid() is true for VALID and false for the two refusals.
        EXPECT_EQ(verdict.isValid(), c.state == eInstallDirState::VALID) << c.dir;
        EXPECT_EQ(verdict.messages, c.messages) << c.dir;
    }
}

// An empty text names no folder; it must not stand for the working folder even
// when that one is an installation.
TEST(InstallDirValidationTest, EmptyTextIsNoInstallationEvenInAnInstallation) {
    TTempDir temp;
    temp.writeFile("Stand.ini");
    temp.writeFile("Mavrek/Prog/ident.mk");
    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is put back before the expectations run
    // and before temp goes out of scope, so that later tests do not start in a temporary folder.
    std::filesystem::current_path(temp.path());
    const auto verdict = validateInstallDir("", nullptr);
    // The counter-check: "." is accepted, which proves that the working folder really is an
    // installation. Without it, the refusal of the empty text would show nothing.
    const bool relativeAccepted = isQuendoInstallation(".", nullptr);
    std::filesystem::current_path(previous);
    EXPECT_EQ(verdict.state, eInstallDirState::NO_QUENDO_INSTALLATION);
    EXPECT_EQ(verdict.messages, kNoInstallation);
    EXPECT_TRUE(relativeAccepted);
}

TEST(InstallDirValidationTest, LogsRefusalsAndMissingMarkers) {
    TTempDir temp;
    temp.writeFile("OhneIdent/Stand.ini");
    const std::string ohneIdent = temp / "OhneIdent";
    const std::string leer = temp / "Leer";
    temp.makeFolder("Leer");
    const auto logger = std::make_shared<TRecordingLogger>();

    // OhneIdent holds Stand.ini, so the search gets as far as ident.mk. Leer holds neither marker,
    // yet only stand.ini is reported: that one is looked for first and the search ends at the
    // first miss.
    validateInstallDir(ohneIdent, logger);
    validateInstallDir(leer, logger);
    const std::string root = Quendo::Testing::nativePath("/");
    // The root adds a warning but no debug entry about markers, and its warning has a wording of
    // its own.
    validateInstallDir(root, logger);

    EXPECT_EQ(logger->messages(LoggingCommon::LOG_LEVEL_DEBUG),
              (std::vector<std::string>{"ident.mk not found in " + ohneIdent,
                                        "stand.ini not found in " + leer}));
    EXPECT_EQ(logger->messages(LoggingCommon::LOG_LEVEL_WARN),
              (std::vector<std::string>{
                  "chosen target directory " + ohneIdent + " is not a valid quendo installation",
                  "chosen target directory " + leer + " is not a valid quendo installation",
                  "drive root detected \"" + root + "\""}));
}

// The same checks through the file system and volumes given: an installation that
// exists only there, and a volume's root that the system does not have.
TEST(InstallDirValidationTest, AskTheFileSystemAndVolumesGiven) {
    // Knows a single volume, "/daten/". The other two queries return false and leave their output
    // arguments untouched.
    class TOneVolume final : public Quendo::Platform::IVolumes {
    public:
        bool listVolumes(std::vector<Quendo::Platform::TVolume>& volumes,
                         std::uint32_t&) const override {
            volumes = {{nativePath("/daten/"), Quendo::Platform::DRIVE_FIXED, "ext4", "/dev/sdb1"}};
            return true;
        }
        bool getUniversalName(const Quendo::Platform::TVolume&, std::string&, std::string&,
                              std::uint32_t&) const override {
            return false;
        }
        bool getVolumeInformation(const Quendo::Platform::TVolume&, std::string&, std::uint32_t&,
                                  std::uint32_t&) const override {
            return false;
        }
    } volumes;
    Quendo::Testing::TFakeFileSystem fileSystem;
    fileSystem.addFolder("/daten/");
    fileSystem.addFile("/daten/Quendo/Stand.ini", 10);
    fileSystem.addFile("/daten/Quendo/Mavrek/Prog/ident.mk", 10);
    // The volume's root gets both markers too. It is still refused as DRIVE_ROOT below, so the
    // root check outranks the markers.
    fileSystem.addFile("/daten/Stand.ini", 10);
    fileSystem.addFile("/daten/Mavrek/Prog/ident.mk", 10);
    EXPECT_TRUE(
        validateInstallDir(nativePath("/daten/Quendo"), nullptr, fileSystem, volumes).isValid());
    EXPECT_EQ(validateInstallDir(nativePath("/daten/"), nullptr, fileSystem, volumes).state,
              eInstallDirState::DRIVE_ROOT);
    // Nothing was added under this name, so the markers are missing and the ordinary refusal
    // applies, although the volume itself is known.
    EXPECT_EQ(validateInstallDir(nativePath("/daten/Fehlt"), nullptr, fileSystem, volumes).state,
              eInstallDirState::NO_QUENDO_INSTALLATION);
}

}  // namespace
