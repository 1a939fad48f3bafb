// Which folders count as a Quendo installation, with the messages and log entries
// for those that do not.

#include <gtest/gtest.h>

#include <filesystem>

#include "calculation/InstallDirValidation.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::InstallDirValidation;
using Quendo::Testing::TRecordingLogger;
using Quendo::Testing::TTempDir;
namespace LoggingCommon = Quendo::System::Logging::Common;

// Validation messages are compared as whole lists, so an additional line fails a case as surely as
// a wrong one. A folder that does not exist and one that lacks a marker file share this text; only
// the log tells them apart further.
const std::vector<std::string> kNoInstallation = {
    "Das gewählte Zielverzeichnis ist keine gültige Quendo-Installation."};
const std::vector<std::string> kDriveRoot = {
    "Das Stammverzeichnis des Laufwerks ist keine gültige Quendo Installation.",
    "Bitte wählen Sie ein gültiges Quendo-Verzeichnis aus."};

// Each refused folder isolates one reason: OhneIdent and OhneStand each lack one of the two marker
// files, and Fehlt is never created. The valid one has both.
TEST(InstallDirValidationTest, VerdictsAndMessages) {
    TTempDir temp;
    temp.writeFile("Quendo/Stand.ini");
    temp.writeFile("Quendo/Mavrek/Prog/ident.mk");
    temp.writeFile("OhneIdent/Stand.ini");
    temp.writeFile("OhneStand/Mavrek/Prog/ident.mk");
    // A folder carrying the marker's name: existence alone must not satisfy the check, it has to
    // be a file.
    temp.makeFolder("StandIstOrdner/Stand.ini");
    temp.writeFile("StandIstOrdner/Mavrek/Prog/ident.mk");
    std::filesystem::create_directory_symlink(temp / "Quendo", temp / "Verweis");
    // A link whose text looks nothing like a root. Its DRIVE_ROOT verdict requires looking at
    // where the link leads, not at the characters of the path.
    std::filesystem::create_directory_symlink("/", temp / "Wurzel");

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
        {"/", eInstallDirState::DRIVE_ROOT, kDriveRoot},
        {temp / "Wurzel", eInstallDirState::DRIVE_ROOT, kDriveRoot},
    };
    for (const auto& c : cases) {
        // The null logger is deliberate input: a verdict and its messages must be available
        // without any logging.
        const auto verdict = validateInstallDir(c.dir, nullptr);
        EXPECT_EQ(verdict.state, c.state) << c.dir;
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
    // The working folder belongs to the whole process, so both calls are made while it is switched
    // and it is put back before the results are judged.
    std::filesystem::current_path(temp.path());
    const auto verdict = validateInstallDir("", nullptr);
    // The control for the empty text: "." is accepted here, so the refusal above cannot come from
    // missing markers.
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
    // Leer has neither marker, yet one debug line is expected for it: the search ends at stand.ini
    // and does not go on to ident.mk.
    temp.makeFolder("Leer");
    const auto logger = std::make_shared<TRecordingLogger>();

    validateInstallDir(ohneIdent, logger);
    validateInstallDir(leer, logger);
    validateInstallDir("/", logger);

    // Three calls give two debug entries, because the root is refused without a report of a
    // missing marker. The entries are compared in call order.
    EXPECT_EQ(logger->messages(LoggingCommon::LOG_LEVEL_DEBUG),
              (std::vector<std::string>{"ident.mk not found in " + ohneIdent,
                                        "stand.ini not found in " + leer}));
    EXPECT_EQ(logger->messages(LoggingCommon::LOG_LEVEL_WARN),
              (std::vector<std::string>{
                  "chosen target directory " + ohneIdent + " is not a valid quendo installation",
                  "chosen target directory " + leer + " is not a valid quendo installation",
                  "drive root detected \"/\""}));
}

}  // namespace
