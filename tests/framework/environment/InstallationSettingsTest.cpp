// The installation file and the settings file, generated per test: entries, defaults,
// fallbacks, encodings, repeated sections and keys, malformed lines, huge files and the
// messages for missing or empty files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/environment/InstallationIniFile.h"
#include "framework/environment/ObrixLight.h"
#include "framework/environment/OperatingSystemInfo.h"
#include "framework/environment/SettingsLight.h"
#include "platform/FileSystem.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/SystemNames.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Common::Data::OperatingSystemInfo::eOS_INFO_ARCHITECTURE;
using Quendo::Common::Data::OperatingSystemInfo::eOS_INFO_PRODUCT_TYPE;
using Quendo::Common::Data::OperatingSystemInfo::TOperatingSystemInfo;
using Quendo::Common::Utils::InstallationIniFile::TInstallationIniFile;
using Quendo::Common::Utils::ObrixLight::eInstallationType;
using Quendo::Common::Utils::ObrixLight::readDefaultQuendoFolder;
using Quendo::Common::Utils::ObrixLight::readObrixLight;
using Quendo::Common::Utils::SettingsLight::eLocalInstallationType;
using Quendo::Common::Utils::SettingsLight::readSettingsLight;
using Quendo::Testing::TRecordingLogger;
using Quendo::Testing::TTempDir;
namespace LogLevel = Quendo::System::Logging::Common;

// text as UTF-16 after the byte-order mark bom.
std::string utf16(const std::string& bom, bool bigEndian, std::u16string_view text) {
    // Works on code units, not characters, so a character beyond U+FFFF arrives as two surrogates
    // and is written as two units. U+00FC becomes FC 00 in little-endian and 00 FC in big-endian
    // order. An empty bom gives text without a mark.
    std::string bytes = bom;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Produced by toJSON and read back through the ini readers, so the tests cover the round trip. It
// is pasted in as the value of one entry and therefore has to stay on a single line.
const std::string OS_JSON =
    TOperatingSystemInfo(10, 0, 19045, 1, 0, 0, 256, eOS_INFO_ARCHITECTURE::x64,
                         eOS_INFO_PRODUCT_TYPE::WORKSTATION, "Windows 10 Pro")
        .toJSON();

class InstallationFileTest : public testing::Test {
protected:
    std::string obrixPath() const { return FTmp / "Quendo/OBRIX96.ini"; }

    void writeObrix(const std::string& content) const {
        // Does nothing if the folder is already there, so a test can call writeObrix repeatedly.
        std::filesystem::create_directories(FTmp / "Quendo");
        // Binary mode keeps line breaks and encoded bytes exactly as given. Opening truncates, so
        // each call replaces the former content, and the temporary stream is closed at the end of
        // the statement, before any read.
        std::ofstream(obrixPath(), std::ios::binary) << content;
    }

    // The second argument takes the place of the system's common application-data folder; the
    // reader appends Quendo/OBRIX96.ini to it itself.
    auto read() const { return readObrixLight(FLogger, FTmp.path()); }

    TTempDir FTmp;
    // Collects the log entries of all reads in one test. GoogleTest builds a new fixture for each
    // test, so every test starts with an empty log.
    std::shared_ptr<TRecordingLogger> FLogger = std::make_shared<TRecordingLogger>();
};

TEST_F(InstallationFileTest, EveryEntryAndValue) {
    // The path of the ARBEIT installation stands under the key SERVER in [INSTALLATION], while
    // [ID] and [SHORTCUT] use ARBEIT. The shortcut of SERVERKOMPONENTEN is ignored, so its
    // expected name below is empty. A leading plus is accepted in a number: +7 reads as 7.
    writeObrix(
        "[ALLGEMEIN]\r\nINSTALLATIONSPFAD=C:\\Quendo\r\n"
        "[INSTALLATION]\r\nOS-Version=" +
        OS_JSON +
        "\r\nAP-Version=412\r\nHelp-Version=+7\r\n"
        "EINZEL=/srv/quendo-einzel\r\nSERVER=/srv/quendo-arbeit\r\n"
        "SERVERKOMPONENTEN=/srv/quendo-server\r\n"
        "[ID]\r\nEINZEL=E-1\r\nARBEIT=A-2\r\nSERVERKOMPONENTEN=S-3\r\n"
        "[SHORTCUT]\r\nEINZEL=Quendo Einzel\r\nARBEIT=Quendo Arbeit\r\n"
        "SERVERKOMPONENTEN=never read\r\n");
    const auto obrix = read();
    ASSERT_NE(obrix, nullptr);
    EXPECT_EQ(obrix->getGeneralInstallationPath(), "C:\\Quendo");
    EXPECT_EQ(obrix->getAPVersion(), 412u);
    EXPECT_EQ(obrix->getHelpVersion(), 7u);
    ASSERT_NE(obrix->getOSVersion(), nullptr);
    EXPECT_EQ(obrix->getOSVersion()->getBuildNumber(), 19045u);
    EXPECT_EQ(obrix->getOSVersion()->getOSFriendlyName(), "Windows 10 Pro");

    const auto entries = obrix->getObrixInstallationInfo();
    // Has to be an ASSERT: the loop below indexes expected by the number of entries, and a larger
    // count would run past its three rows.
    ASSERT_EQ(entries.size(), 3u);
    const struct {
        eInstallationType type;
        const char* path;
        const char* id;
        const char* shortcut;
    } expected[] = {
        {eInstallationType::EINZEL, "/srv/quendo-einzel", "E-1", "Quendo Einzel"},
        {eInstallationType::ARBEIT, "/srv/quendo-arbeit", "A-2", "Quendo Arbeit"},
        {eInstallationType::SERVERKOMPONENTEN, "/srv/quendo-server", "S-3", ""},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->getInstallationType(), expected[i].type) << i;
        EXPECT_EQ(entries[i]->getInstallationPath(), expected[i].path) << i;
        EXPECT_EQ(entries[i]->getInstallationID(), expected[i].id) << i;
        EXPECT_EQ(entries[i]->getShortcutName(), expected[i].shortcut) << i;
        // Compares pointers, so the lookup by type has to hand out the same object as the list.
        EXPECT_EQ(obrix->getInstallation(expected[i].type), entries[i]);
    }
    EXPECT_TRUE(FLogger->entries().empty());
}

TEST_F(InstallationFileTest, ServerComponentsOnly) {
    // Numbers that are negative or no number at all read as 0, and a description that is broken
    // JSON reads as no description; neither keeps the valid entry from being found.
    writeObrix(
        "[INSTALLATION]\nSERVERKOMPONENTEN=/srv/quendo\nAP-Version=-5\nHelp-Version=x\n"
        "OS-Version={\"kaputt\"\n");
    const auto obrix = read();
    ASSERT_NE(obrix, nullptr);
    ASSERT_EQ(obrix->getObrixInstallationInfo().size(), 1u);
    EXPECT_FALSE(obrix->isInstalled(eInstallationType::EINZEL));
    EXPECT_FALSE(obrix->isInstalled(eInstallationType::ARBEIT));
    EXPECT_EQ(obrix->getInstallation(eInstallationType::EINZEL), nullptr);
    // Stops the test here if the entry is absent, because the next check dereferences it.
    ASSERT_TRUE(obrix->isInstalled(eInstallationType::SERVERKOMPONENTEN));
    EXPECT_EQ(obrix->getInstallation(eInstallationType::SERVERKOMPONENTEN)->getInstallationPath(),
              "/srv/quendo");
    EXPECT_EQ(obrix->getAPVersion(), 0u);
    EXPECT_EQ(obrix->getHelpVersion(), 0u);
    EXPECT_EQ(obrix->getOSVersion(), nullptr);
    EXPECT_EQ(obrix->getGeneralInstallationPath(), "");
    EXPECT_TRUE(FLogger->entries().empty());  // an unreadable description is no failure
}

TEST_F(InstallationFileTest, AnIdentifierAloneIsAnEntry) {
    // An identifier is enough to make an entry, which then has an empty path. Code that uses an
    // entry therefore cannot take its path for granted.
    writeObrix("[ID]\nARBEIT=A-9\n[SHORTCUT]\nARBEIT=Arbeitsplatz\n");
    const auto obrix = read();
    ASSERT_NE(obrix, nullptr);
    const auto entry = obrix->getInstallation(eInstallationType::ARBEIT);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getInstallationPath(), "");
    EXPECT_EQ(entry->getInstallationID(), "A-9");
    EXPECT_EQ(entry->getShortcutName(), "Arbeitsplatz");
}

TEST_F(InstallationFileTest, MissingEmptyAndUnreadableFiles) {
    EXPECT_EQ(read(), nullptr);
    // A general path and a shortcut name do not make an entry, unlike an identifier or an
    // installation path. The file is found and readable, yet the result is null with a warning of
    // its own.
    writeObrix("[ALLGEMEIN]\nINSTALLATIONSPFAD=/srv/quendo\n[SHORTCUT]\nEINZEL=Quendo\n");
    EXPECT_EQ(read(), nullptr);
    // The file has to go first, as a folder cannot be created under a name that is taken. The
    // later remove can delete the folder because it is empty.
    std::filesystem::remove(obrixPath());
    std::filesystem::create_directory(obrixPath());  // a folder is no file
    EXPECT_EQ(read(), nullptr);
    std::filesystem::remove(obrixPath());
    // One byte above the limit, the smallest size that has to be refused.
    FTmp.writeFile("Quendo/OBRIX96.ini", TInstallationIniFile::MAX_SIZE + 1);
    EXPECT_EQ(read(), nullptr);
    // Four failed reads leave four warnings, in the order of the calls. The folder in place of the
    // file is reported like a missing file, not like an unreadable one.
    EXPECT_EQ(FLogger->messages(LogLevel::LOG_LEVEL_WARN),
              (std::vector<std::string>{
                  "obrix not found in " + obrixPath(), "no entry found in obrix " + obrixPath(),
                  "obrix not found in " + obrixPath(),
                  "failed to read obrix " + obrixPath() + " with root cause: File too large"}));
    // The oversized file is still in place, so this call meets a failure that was logged a moment
    // ago and must cope without a logger.
    EXPECT_EQ(readObrixLight(nullptr, FTmp.path()), nullptr);  // null logger
}

// Below /var/lib on POSIX, below the common application-data folder (as the
// environment names it) on Windows.
TEST_F(InstallationFileTest, TheSystemsFileIsInTheCommonApplicationDataFolder) {
    const std::string folder = Quendo::Testing::commonApplicationDataAsNamed();
    // With an empty folder the path below would point to a Quendo folder directly under the root.
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + Quendo::Platform::PATH_DELIMITER + "Quendo" +
                             Quendo::Platform::PATH_DELIMITER + "OBRIX96.ini";
    // The expected warning holds only if nothing lies at this path, so a machine with a real
    // installation skips the test instead of failing it.
    if (Quendo::Platform::getPathKind(path) != Quendo::Platform::ePathKind::MISSING) {
        GTEST_SKIP() << path << " exists on this machine";
    }
    // This overload takes no folder and finds the system's own; the temporary folder of the
    // fixture plays no part.
    EXPECT_EQ(readObrixLight(FLogger), nullptr);
    EXPECT_EQ(FLogger->messages(LogLevel::LOG_LEVEL_WARN),
              std::vector<std::string>{"obrix not found in " + path});
}

TEST_F(InstallationFileTest, EncodingsRepeatsAndMalformedLines) {
    // Whatever the encoding of the file, the path has to come out as UTF-8. Without a mark, bytes
    // that are not valid UTF-8 are taken as Windows-1252: FC becomes C3 BC and 80 becomes E2 82
    // AC. Sections with the same name count as one regardless of case, and the first value of a
    // key wins, hence /erste. Blanks around key and value are dropped, and entries before the
    // first section are ignored.
    const struct {
        const char* name;
        // A std::string rather than a C string, because the UTF-16 contents hold zero bytes that
        // would end the latter. Some literals below are split before an e, since that letter is a
        // hex digit and would be drawn into the escape in front of it.
        std::string content;
        const char* path;
    } cases[] = {
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF[INSTALLATION]\nEINZEL=/srv/B\xC3\xBCro\n",
         "/srv/B\xC3\xBCro"},
        {"UTF-8",
         "[INSTALLATION]\nEINZEL=/srv/Gr\xC3\xB6\xC3\x9F"
         "e\n",
         "/srv/Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"Windows-1252", "[INSTALLATION]\r\nEINZEL=C:\\B\xFCro \x80\r\n",
         "C:\\B\xC3\xBCro \xE2\x82\xAC"},
        {"repeated section and key",
         "[INSTALLATION]\nEINZEL=/erste\n[ID]\nEINZEL=1\n[installation]\nEINZEL=/zweite\n"
         "einzel=/dritte\nSERVERKOMPONENTEN=/server\n",
         "/erste"},
        {"lines without =", "[INSTALLATION]\nkaputt\n  EINZEL  =  /srv/q  \n=ohne Namen\n[\n",
         "/srv/q"},
        {"entries before any section", "EINZEL=/vorne\n[INSTALLATION]\nEINZEL=/srv/q\n", "/srv/q"},
        {"UTF-16 LE with byte-order mark",
         utf16("\xFF\xFE", false, u"[INSTALLATION]\r\nEINZEL=C:\\B\u00FCro\U0001F600\r\n"),
         "C:\\B\xC3\xBCro\xF0\x9F\x98\x80"},
        {"UTF-16 BE with byte-order mark",
         utf16("\xFE\xFF", true, u"[INSTALLATION]\r\nEINZEL=/srv/\u6F22\u5B57\r\n"),
         "/srv/\xE6\xBC\xA2\xE5\xAD\x97"},
        {"last line without line break", "[INSTALLATION]\nEINZEL=/srv/q", "/srv/q"},
        {"last section without line break", "[INSTALLATION]\nEINZEL=/srv/q\n[ID]", "/srv/q"},
    };
    for (const auto& c : cases) {
        writeObrix(c.content);
        const auto obrix = read();
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the name tells
        // which one stopped it.
        ASSERT_NE(obrix, nullptr) << c.name;
        const auto entry = obrix->getInstallation(eInstallationType::EINZEL);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->getInstallationPath(), c.path) << c.name;
    }
}

// Files that cannot be trusted are refused each with its own reason, and never read
// in part: a text cut off may have lost the rest of a path.
TEST_F(InstallationFileTest, DamagedTruncatedAndUtf16FilesAreRefusedWithTheirReason) {
    using Quendo::Common::Utils::InstallationIniFile::eIniFileProblem;
    using Quendo::Common::Utils::ObrixLight::eObrixState;
    using Quendo::Common::Utils::ObrixLight::TObrixReadState;
    // A complete and valid installation. Several cases append damage to it, and the result must
    // still be null although this part could have been read.
    const std::string entry = "[INSTALLATION]\r\nEINZEL=/srv/q\r\n";
    // An end without a line break is not damage in itself: the test above accepts a last line that
    // has its equals sign and a last section that has its bracket. Here the last line lacks one of
    // these, or ends in C3, the first byte of a two-byte UTF-8 character. That lone C3 counts as a
    // cut, not as a sign of Windows-1252.
    const struct {
        const char* name;
        // The appended x gives the UTF-16 text an odd number of bytes, so its last unit is
        // incomplete. The bytes 00 D8 are the little-endian high surrogate D800, which is followed
        // by a carriage return instead of a low surrogate.
        std::string content;
        eIniFileProblem problem;
    } cases[] = {
        {"empty", "", eIniFileProblem::EMPTY},
        {"UTF-16 without byte-order mark", utf16("", false, u"[INSTALLATION]\r\nEINZEL=/srv/q\r\n"),
         eIniFileProblem::NOT_TEXT},
        {"binary", entry + std::string("\0\x01\x02", 3), eIniFileProblem::NOT_TEXT},
        {"UTF-16 cut in a code unit",
         utf16("\xFF\xFE", false, u"[INSTALLATION]\r\nEINZEL=/srv/q\r\n") + "x",
         eIniFileProblem::TRUNCATED},
        {"UTF-16 with an unpaired surrogate",
         utf16("\xFF\xFE", false, u"[INSTALLATION]\r\nEINZEL=/srv/") + std::string("\x00\xD8", 2) +
             utf16("", false, u"\r\n"),
         eIniFileProblem::BAD_UTF16},
        {"cut inside an entry name", entry + "SERVERKOMPO", eIniFileProblem::TRUNCATED},
        {"cut inside a section name", entry + "[SHORT", eIniFileProblem::TRUNCATED},
        {"cut inside a character", entry + "[ID]\r\nEINZEL=Gr\xC3\xB6\xC3",
         eIniFileProblem::TRUNCATED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeObrix(c.content);
        // Declared inside the loop so that no case can see the state left by the one before.
        TObrixReadState state;
        EXPECT_EQ(readObrixLight(FLogger, FTmp.path(), state), nullptr);
        EXPECT_EQ(state.state, eObrixState::UNUSABLE);
        EXPECT_EQ(state.problem, c.problem);
        EXPECT_EQ(state.path, obrixPath());
        // The logger gathers the warnings of all cases, so the newest one is the one that belongs
        // to this read.
        EXPECT_TRUE(FLogger->messages(LogLevel::LOG_LEVEL_WARN)
                        .back()
                        .starts_with("failed to read obrix " + obrixPath() + " with root cause: "));
        // The reader of the default folder goes through the same file and has to end with the same
        // reason.
        EXPECT_FALSE(readDefaultQuendoFolder(FLogger, FTmp.path(), state).isPresent());
        EXPECT_EQ(state.problem, c.problem);
    }
    FTmp.writeFile("Quendo/OBRIX96.ini", TInstallationIniFile::MAX_SIZE + 1);
    // One state object serves the rest of the test. It goes from too large to NO_ENTRY to MISSING,
    // so each read has to overwrite what the former one left.
    TObrixReadState state;
    EXPECT_EQ(readObrixLight(FLogger, FTmp.path(), state), nullptr);
    EXPECT_EQ(state.problem, eIniFileProblem::TOO_LARGE);
    // This file does hold an ARBEIT installation, but that kind is no candidate for the default
    // folder, so the answer is NO_ENTRY.
    writeObrix("[INSTALLATION]\nSERVER=/srv/arbeit\n");
    EXPECT_FALSE(readDefaultQuendoFolder(FLogger, FTmp.path(), state).isPresent());
    EXPECT_EQ(state.state, eObrixState::NO_ENTRY);
    std::filesystem::remove(obrixPath());
    EXPECT_FALSE(readDefaultQuendoFolder(FLogger, FTmp.path(), state).isPresent());
    EXPECT_EQ(state.state, eObrixState::MISSING);
}

TEST_F(InstallationFileTest, HugeFileBelowTheLimit) {
    std::string content = "[INSTALLATION]\n";
    const std::string filler(1000, 'x');
    // Each pass adds a little over 1000 bytes, so about 8300 keys fill the 8 MiB and all of them
    // belong to the first [INSTALLATION] section.
    for (int i = 0; content.size() < 8 * 1024 * 1024; ++i) {
        content += "Key" + std::to_string(i) + "=" + filler + "\n";
    }
    // A single line of 4 MiB brings the file to about 12 MiB, which has to stay below MAX_SIZE for
    // this test to hold.
    content += "[LANG]\nZeile=" + std::string(4 * 1024 * 1024, 'y') + "\n";
    // The wanted key comes last, in a repeated section, so the whole file has to be gone through
    // and both [INSTALLATION] parts have to count as one.
    content += "[INSTALLATION]\nSERVERKOMPONENTEN=/srv/hinten\n";
    writeObrix(content);
    const auto obrix = read();
    ASSERT_NE(obrix, nullptr);
    EXPECT_EQ(obrix->getInstallation(eInstallationType::SERVERKOMPONENTEN)->getInstallationPath(),
              "/srv/hinten");
}

TEST_F(InstallationFileTest, DefaultQuendoFolder) {
    // EINZEL is asked first, and SERVERKOMPONENTEN counts only if there is no EINZEL entry at all.
    // The ARBEIT path under SERVER and the general path in [ALLGEMEIN] are not used, even if
    // nothing else is there.
    const struct {
        const char* content;
        const char* expected;  // null: none
    } cases[] = {
        {"[INSTALLATION]\nEINZEL=/srv/einzel\nSERVERKOMPONENTEN=/srv/server\n", "/srv/einzel"},
        {"[INSTALLATION]\nSERVER=/srv/arbeit\nSERVERKOMPONENTEN=/srv/server\n", "/srv/server"},
        {"[INSTALLATION]\nSERVER=/srv/arbeit\n", nullptr},
        // The single-user entry wins even where it names no folder.
        {"[ID]\nEINZEL=E-1\n[INSTALLATION]\nSERVERKOMPONENTEN=/srv/server\n", nullptr},
        {"[ALLGEMEIN]\nINSTALLATIONSPFAD=/srv/allgemein\n", nullptr},
    };
    for (const auto& c : cases) {
        writeObrix(c.content);
        const auto folder = readDefaultQuendoFolder(FLogger, FTmp.path());
        if (c.expected == nullptr) {
            EXPECT_FALSE(folder.isPresent()) << c.content << folder.orElse("");
        } else {
            // The substitute text makes an absent folder show up as a readable mismatch in the
            // failure output.
            EXPECT_EQ(folder.orElse("<none>"), c.expected) << c.content;
        }
    }
    std::filesystem::remove(obrixPath());
    EXPECT_FALSE(readDefaultQuendoFolder(FLogger, FTmp.path()).isPresent());
}

class SettingsFileTest : public testing::Test {
protected:
    void writeSettings(const std::string& content) const {
        std::ofstream(FTmp / "settings.ini", std::ios::binary) << content;
    }
    // Takes the folder first and the logger second, the reverse of readObrixLight. The file lies
    // directly in the folder given.
    auto read() const { return readSettingsLight(FTmp.path(), FLogger); }

    TTempDir FTmp;
    std::shared_ptr<TRecordingLogger> FLogger = std::make_shared<TRecordingLogger>();
};

TEST_F(SettingsFileTest, EveryValue) {
    // The [ADS] values are there to lose: with a usable Name and Version in [SERVER] they must not
    // show up. Backslashes in values are plain characters, so the remote path keeps its two
    // leading ones, and the installation type is recognised in lower case.
    writeSettings(
        "[Quendo]\r\nPhysicalPath=D:\\Quendo\r\nRemotePath=\\\\server\\quendo\r\n"
        "InstallationType=rds\r\nOS-Version=" +
        OS_JSON +
        "\r\nPFLEGESTAND=YES\r\n"
        "[SERVER]\r\nName=QSRV01\r\nVersion=2024\r\n"
        "[ADS]\r\nSERVERNAME=unused\r\nUPDATENR=99\r\n"
        "[PostgreSQL]\r\nInstalled=Yes\r\nBundledInstallation=no\r\n"
        "VersionNumber=150004\r\nServiceName=postgresql-x64-15\r\n");
    // The folder may come with or without a trailing slash and has to lead to the same file.
    for (const std::string& folder : {FTmp.path(), FTmp.path() + "/"}) {
        const auto settings = readSettingsLight(folder, FLogger);
        ASSERT_NE(settings, nullptr) << folder;
        EXPECT_EQ(settings->getPhysicalPath(), "D:\\Quendo");
        EXPECT_EQ(settings->getRemotePath(), "\\\\server\\quendo");
        EXPECT_EQ(settings->getInstallationType(), eLocalInstallationType::RDS);
        ASSERT_NE(settings->getOSInfo(), nullptr);
        EXPECT_EQ(settings->getOSInfo()->getOSArchitecture(), eOS_INFO_ARCHITECTURE::x64);
        EXPECT_TRUE(settings->isPflegeMode());  // "QUENDO" and "Quendo" are one section
        EXPECT_EQ(settings->getServerName(), "QSRV01");
        EXPECT_EQ(settings->getServerVersion(), 2024u);
        EXPECT_TRUE(settings->isPostgreSQLInstalled());
        EXPECT_FALSE(settings->isPostgreSQLBundledInstallation());
        EXPECT_EQ(settings->getPostgreSQLVersionNumber(), 150004u);
        // 150004 divided by 10000 gives 15.
        EXPECT_EQ(settings->getPostgreSQLMajorVersion(), 15u);
        EXPECT_EQ(settings->getPostgreSQLServiceName(), "postgresql-x64-15");
        // Without a [CLIENTS] section the list is empty, and this is no failure.
        EXPECT_TRUE(settings->getRegisteredClients().empty());
    }
    EXPECT_TRUE(FLogger->entries().empty());
}

TEST_F(SettingsFileTest, DefaultsAndFallbacks) {
    // An empty name and a negative version count as not given, so both fall back to [ADS]: the
    // server name to SERVERNAME and the version to UPDATENR.
    writeSettings("[SERVER]\nName=\nVersion=-3\n[ADS]\nSERVERNAME=ADSSRV\nUPDATENR=17\n");
    const auto settings = read();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getServerName(), "ADSSRV");
    EXPECT_EQ(settings->getServerVersion(), 17u);
    EXPECT_EQ(settings->getPhysicalPath(), "");
    EXPECT_EQ(settings->getOSInfo(), nullptr);
    EXPECT_EQ(settings->getInstallationType(), eLocalInstallationType::NONE);
    EXPECT_FALSE(settings->isPflegeMode());
    EXPECT_FALSE(settings->isPostgreSQLInstalled());
    EXPECT_EQ(settings->getPostgreSQLVersionNumber(), 0u);
    EXPECT_EQ(settings->getPostgreSQLMajorVersion(), 0u);
}

TEST_F(SettingsFileTest, ValueTables) {
    // The major version is the number divided by 10000, but only for six digits: 100000 gives 10
    // and 999999 gives 99, while 96000 and 1000000 keep their number and have major 0. A sign, a
    // dot or a value beyond 32 bits makes the number itself 0.
    const struct {
        const char* versionNumber;
        std::uint32_t number, major;
    } versions[] = {{"150004", 150004, 15}, {"96000", 96000, 0},     {"100000", 100000, 10},
                    {"999999", 999999, 99}, {"1000000", 1000000, 0}, {"-150004", 0, 0},
                    {"15.4", 0, 0},         {"99999999999", 0, 0}};
    for (const auto& v : versions) {
        writeSettings(std::string("[PostgreSQL]\nVersionNumber=") + v.versionNumber + "\n");
        const auto settings = read();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->getPostgreSQLVersionNumber(), v.number) << v.versionNumber;
        EXPECT_EQ(settings->getPostgreSQLMajorVersion(), v.major) << v.versionNumber;
    }
    // Each word is tried as an installation type and as a yes/no value at once, so a word valid
    // for one must leave the other at its default. Case does not matter, but the whole word has to
    // match: yess and 1 are not yes, and SINGLE USER with a blank is no type.
    const struct {
        const char* value;
        eLocalInstallationType type;
        bool yes;
    } words[] = {{"RDS", eLocalInstallationType::RDS, false},
                 {"server", eLocalInstallationType::SERVER, false},
                 {"Single_User", eLocalInstallationType::SINGLE_USER, false},
                 {"SINGLE USER", eLocalInstallationType::NONE, false},
                 {"yes", eLocalInstallationType::NONE, true},
                 {"yEs", eLocalInstallationType::NONE, true},
                 {"yess", eLocalInstallationType::NONE, false},
                 {"1", eLocalInstallationType::NONE, false}};
    for (const auto& w : words) {
        // PFLEGESTAND stands in a second section that differs from the first only in case, so it
        // is found only if the two are merged.
        writeSettings(std::string("[Quendo]\nInstallationType=") + w.value +
                      "\n[PostgreSQL]\nInstalled=" + w.value + "\nBundledInstallation=" + w.value +
                      "\n[QUENDO]\nPFLEGESTAND=" + w.value + "\n");
        const auto settings = read();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->getInstallationType(), w.type) << w.value;
        EXPECT_EQ(settings->isPostgreSQLInstalled(), w.yes) << w.value;
        EXPECT_EQ(settings->isPostgreSQLBundledInstallation(), w.yes) << w.value;
        EXPECT_EQ(settings->isPflegeMode(), w.yes) << w.value;
    }
}

TEST_F(SettingsFileTest, RegisteredWorkstations) {
    // A key counts as a workstation only as a braced identifier with hex digits in groups of
    // 8-4-4-4-12; a G, a missing digit or missing braces drop the line. So does an empty name. The
    // name starts after the first equals sign, so later ones belong to it. For a repeated
    // identifier the first name stays.
    writeSettings(
        "[CLIENTS]\r\n"
        "{0F8FAD5B-D9CB-469F-A165-70867728950E}=EMPFANG\r\n"
        "0F8FAD5B-D9CB-469F-A165-70867728950F=OHNE-KLAMMERN\r\n"
        "{7c9e6679-7425-40de-944b-e07fc1f90ae7} =  praxis-2  \r\n"
        "{7C9E6679-7425-40DE-944B-E07FC1F90AE8}=\r\n"
        "{7C9E6679-7425-40DE-944B-E07FC1F90AE9}=name=mit=gleich\r\n"
        "{7C9E6679-7425-40DE-944B-E07FC1F90AEG}=KEINE-HEXZIFFER\r\n"
        "{7C9E6679-7425-40DE-944B-E07FC1F90AE}=ZU-KURZ\r\n"
        "ohne Gleichheitszeichen\r\n"
        "{0F8FAD5B-D9CB-469F-A165-70867728950E}=DOPPELT\r\n"
        "[Quendo]\r\nPhysicalPath=/srv/q\r\n"
        "[clients]\r\n{A1B2C3D4-0000-1111-2222-333344445555}=B\xFC"
        "ro\r\n");
    const auto settings = read();
    ASSERT_NE(settings, nullptr);
    std::vector<std::pair<std::string, std::string>> clients;
    for (const auto& c : settings->getRegisteredClients())
        clients.emplace_back(c->getID(), c->getPCName());
    // The list keeps the order of the file, continues into the second [clients] section and leaves
    // identifiers in the case they were written in. The single FC byte makes the file
    // Windows-1252, hence the two bytes C3 BC in the last name.
    EXPECT_EQ(clients, (std::vector<std::pair<std::string, std::string>>{
                           {"{0F8FAD5B-D9CB-469F-A165-70867728950E}", "EMPFANG"},
                           {"{7c9e6679-7425-40de-944b-e07fc1f90ae7}", "praxis-2"},
                           {"{7C9E6679-7425-40DE-944B-E07FC1F90AE9}", "name=mit=gleich"},
                           {"{A1B2C3D4-0000-1111-2222-333344445555}", "B\xC3\xBCro"},
                       }));
    EXPECT_EQ(settings->getPhysicalPath(), "/srv/q");
    EXPECT_TRUE(FLogger->entries().empty());
}

TEST_F(SettingsFileTest, SectionNamesLikeEntriesDoNotConfuseTheListing) {
    // A bracketed line is a section header even with an equals sign inside. [CLIENTS=x] is
    // therefore a different section, and the third header ends [CLIENTS] instead of adding an
    // entry, so the line after it belongs elsewhere.
    writeSettings(
        "[CLIENTS=x]\n{0F8FAD5B-D9CB-469F-A165-70867728950E}=FREMD\n"
        "[CLIENTS]\n{0F8FAD5B-D9CB-469F-A165-70867728950B}=RICHTIG\n"
        "[{0F8FAD5B-D9CB-469F-A165-70867728950A}=KEIN-EINTRAG]\n"
        "{0F8FAD5B-D9CB-469F-A165-70867728950C}=AUCH-FREMD\n");
    const auto settings = read();
    ASSERT_NE(settings, nullptr);
    const auto clients = settings->getRegisteredClients();
    // Must stop the test on any other count, as the next line reads the first element.
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(clients[0]->getPCName(), "RICHTIG");
}

TEST_F(SettingsFileTest, MissingEmptyFolderAndUnreadableFiles) {
    // Unlike the installation file, missing settings leave no warning, and neither does an empty
    // folder name.
    EXPECT_EQ(read(), nullptr);
    EXPECT_EQ(readSettingsLight("", FLogger), nullptr);
    EXPECT_TRUE(FLogger->entries().empty());
    FTmp.writeFile("settings.ini", TInstallationIniFile::MAX_SIZE + 1);
    // Run without a logger first, so the single warning expected below comes from the read that
    // follows.
    EXPECT_EQ(readSettingsLight(FTmp.path(), nullptr), nullptr);
    EXPECT_EQ(read(), nullptr);
    EXPECT_EQ(FLogger->messages(LogLevel::LOG_LEVEL_WARN),
              std::vector<std::string>{"failed to read settings " + (FTmp / "settings.ini") +
                                       " with root cause: File too large"});
}

}  // namespace
