// System information: the drive table over a scripted volume list and the system's,
// the known folders' error, computer names, and the operating-system description.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/environment/AComputerName.h"
#include "framework/environment/HardwareInfo.h"
#include "framework/environment/KnownFolders.h"
#include "framework/environment/OperatingSystemInfo.h"
#include "framework/lang/Exceptions.h"
#include "platform/ErrorCodes.h"
#include "tests/support/NativePath.h"
#include "tests/support/RecordingLogger.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Common::Data::OperatingSystemInfo::eOS_INFO_ARCHITECTURE;
using Quendo::Common::Data::OperatingSystemInfo::eOS_INFO_PRODUCT_TYPE;
using Quendo::Common::Data::OperatingSystemInfo::TOperatingSystemInfo;
using Quendo::Common::Utils::SysInfo::HardwareInfo::THardwareInfo;
using Quendo::System::IO::KnownFolders::EKnownFoldersException;
using Quendo::System::IO::KnownFolders::getKnownFolderPath;
using Quendo::System::Windows::AComputerName::eCOMPUTER_NAME_FORMAT;
using Quendo::System::Windows::AComputerName::TAComputerName;
using Quendo::Testing::TRecordingLogger;
namespace AComputerName = Quendo::System::Windows::AComputerName;
namespace LogLevel = Quendo::System::Logging::Common;

// Volumes as a test lists them, with failures where it asks for them.
class TScriptedVolumes final : public IVolumes {
public:
    // Read on each call of listVolumes, so a test can let one getAllResources call succeed and
    // then switch it on for the next call of the same THardwareInfo.
    bool listFails = false;
    std::vector<TVolume> volumes;
    // Keys must equal the listed root character for character, trailing slash included:
    // "/mnt/nfs/" makes that drive fail, "/mnt/nfs" would match nothing and the query would
    // succeed.
    std::map<std::string, std::uint32_t> nameFailures;    // root -> error
    std::map<std::string, std::uint32_t> volumeFailures;  // root -> error
    // Roots in the order they were asked for. It is mutable because getVolumeInformation is const
    // in the interface and still has to record its calls.
    mutable std::vector<std::string> volumeQueries;

    // On failure the caller's vector stays untouched and just the error is set; on success the
    // script replaces whatever the vector held, so nothing from an earlier listing mixes in.
    bool listVolumes(std::vector<TVolume>& listed, std::uint32_t& error) const override {
        if (listFails) {
            error = ERROR_ACCESS_DENIED;
            return false;
        }
        listed = volumes;
        return true;
    }
    // Answers for whatever volume it is given, whatever its drive type. That lets a test see from
    // an empty name that a drive was not asked: "/" would otherwise get "/dev/sda1/".
    bool getUniversalName(const TVolume& volume, std::string& universalName,
                          std::string& connectionName, std::uint32_t& error) const override {
        if (nameFailures.contains(volume.root)) {
            // Text is left in the output although the call fails. A caller that stored the name
            // without looking at the result would show it, and FailuresAreLoggedAndLeaveDefaults
            // expects an empty name there.
            universalName = "partly written";
            error = nameFailures.at(volume.root);
            return false;
        }
        // The two names differ by the final slash, so mixing them up shows: "//server/Daten
        // Archiv" gives "//server/Daten Archiv/" as universal name and stays as it is as
        // connection name.
        universalName = volume.source + "/";
        connectionName = volume.source;
        return true;
    }
    bool getVolumeInformation(const TVolume& volume, std::string& fileSystemName,
                              std::uint32_t& fileSystemFlags, std::uint32_t& error) const override {
        // Recorded before the failure is looked up, so a query that fails counts as asked, too.
        volumeQueries.push_back(volume.root);
        if (volumeFailures.contains(volume.root)) {
            error = volumeFailures.at(volume.root);
            return false;
        }
        fileSystemName = volume.fileSystemType;
        // A second bit is set beside the hard-link flag, so the reader of the flags has to mask
        // out the one it wants; comparing the whole value with FILE_SUPPORTS_HARD_LINKS would fail
        // for ext4.
        fileSystemFlags = volume.fileSystemType == "vfat" ? 0 : FILE_SUPPORTS_HARD_LINKS | 0x2;
        return true;
    }
};

// The test keeps its own shared pointers to the volumes and the logger it hands to THardwareInfo.
// It can therefore change the script after construction and read the queries and messages
// afterwards.
class HardwareInfoTest : public testing::Test {
protected:
    std::shared_ptr<TScriptedVolumes> FVolumes = std::make_shared<TScriptedVolumes>();
    std::shared_ptr<TRecordingLogger> FLogger = std::make_shared<TRecordingLogger>();
};

// The six volumes cover five drive types, with DRIVE_FIXED twice: once on a file system with hard
// links and once on vfat, which has none.
TEST_F(HardwareInfoTest, OneEntryPerDriveWithNamesAndFileSystems) {
    FVolumes->volumes = {
        {"/", DRIVE_FIXED, "ext4", "/dev/sda1"},
        {"/mnt/Daten Archiv/", DRIVE_REMOTE, "cifs", "//server/Daten Archiv"},
        {"/media/usb/", DRIVE_REMOVABLE, "vfat", "/dev/sdb1"},
        {"/media/cdrom/", DRIVE_CDROM, "iso9660", "/dev/sr0"},
        {"/run/", DRIVE_RAMDISK, "tmpfs", "tmpfs"},
        {"/mnt/stick/", DRIVE_FIXED, "vfat", "/dev/sdc1"},
    };
    THardwareInfo info(FLogger, FVolumes);
    const auto table = info.getAllResources();
    // An assertion that ends the test, as the lookups below rely on the entries being there.
    ASSERT_EQ(table->size(), 6u);

    const auto& root = table->get("/");
    EXPECT_EQ(root->getDriveType(), DRIVE_FIXED);
    EXPECT_EQ(root->getFileSystemName(), "ext4");
    EXPECT_TRUE(root->isHardLinksSupported());
    // A fixed drive has no universal name; the script would have supplied one had it been asked.
    EXPECT_EQ(root->getUniversalName(), "");

    const auto& share = table->get("/mnt/Daten Archiv/");
    EXPECT_EQ(share->getDriveType(), DRIVE_REMOTE);
    EXPECT_EQ(share->getUniversalName(), "//server/Daten Archiv/");
    EXPECT_EQ(share->getConnectionName(), "//server/Daten Archiv");
    EXPECT_EQ(share->getFileSystemName(), "cifs");

    // The stick is a fixed drive, so it is asked, and its answer for vfat is a flag value of 0.
    // The false comes from that answer here, not from a default as for the three drives below.
    EXPECT_FALSE(table->get("/mnt/stick/")->isHardLinksSupported());
    // Only fixed and remote drives are asked for their volume information.
    for (const char* other : {"/media/usb/", "/media/cdrom/", "/run/"}) {
        EXPECT_EQ(table->get(other)->getFileSystemName(), "UNKNOWN") << other;
        EXPECT_FALSE(table->get(other)->isHardLinksSupported()) << other;
        EXPECT_EQ(table->get(other)->getConnectionName(), "") << other;
    }
    // Comparing whole vectors checks three things: which roots were asked, that none was asked
    // twice, and that they were asked in the order of the listing.
    EXPECT_EQ(FVolumes->volumeQueries,
              (std::vector<std::string>{"/", "/mnt/Daten Archiv/", "/mnt/stick/"}));
    EXPECT_TRUE(FLogger->entries().empty());
}

// One drive fails at its name and the other at its volume information. Neither failure may remove
// the entry from the table or stop the work on the rest.
TEST_F(HardwareInfoTest, FailuresAreLoggedAndLeaveDefaults) {
    FVolumes->volumes = {
        {"/mnt/nfs/", DRIVE_REMOTE, "nfs4", "srv:/x"},
        {"/srv/", DRIVE_FIXED, "ext4", "/dev/sdb1"},
    };
    FVolumes->nameFailures["/mnt/nfs/"] = ERROR_ACCESS_DENIED;
    FVolumes->volumeFailures["/srv/"] = ERROR_PATH_NOT_FOUND;
    // The THardwareInfo is a temporary that is gone after this statement, so the returned table
    // has to live on without it.
    const auto table = THardwareInfo(FLogger, FVolumes).getAllResources();

    const auto& share = table->get("/mnt/nfs/");
    EXPECT_EQ(share->getUniversalName(), "");
    EXPECT_EQ(share->getConnectionName(), "");
    // The name query failed, yet the volume information was still asked for and stored: the two
    // steps do not depend on each other.
    EXPECT_EQ(share->getFileSystemName(), "nfs4");
    const auto& srv = table->get("/srv/");
    // The script knows this volume as ext4, so "UNKNOWN" shows that the failed query left the
    // default in place.
    EXPECT_EQ(srv->getFileSystemName(), "UNKNOWN");
    EXPECT_FALSE(srv->isHardLinksSupported());
    // One warning per failure, in the order of the volumes, with the root and the system's text
    // for the error code.
    EXPECT_EQ(FLogger->messages(LogLevel::LOG_LEVEL_WARN),
              (std::vector<std::string>{
                  "failed to get universal name info for drive /mnt/nfs/ with root cause: " +
                      systemErrorMessage(ERROR_ACCESS_DENIED),
                  "failed to get volume information for drive /srv/ with root cause: " +
                      systemErrorMessage(ERROR_PATH_NOT_FOUND)}));
}

TEST_F(HardwareInfoTest, UnlistableDrivesLeaveTheTableAsItWas) {
    FVolumes->volumes = {{"/", DRIVE_FIXED, "ext4", "/dev/sda1"}};
    THardwareInfo info(FLogger, FVolumes);
    const auto first = info.getAllResources();
    // The script object is shared with info, so this takes effect on its next call.
    FVolumes->listFails = true;
    const auto second = info.getAllResources();
    // The failed call hands back the same table as the first one instead of an empty or a null
    // one.
    EXPECT_EQ(second, first);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_TRUE(second->contains("/"));
    // Exactly one error: the first call succeeded and logged none.
    EXPECT_EQ(FLogger->messages(LogLevel::LOG_LEVEL_ERROR),
              std::vector<std::string>{"failed to get logical drives with root cause: " +
                                       systemErrorMessage(ERROR_ACCESS_DENIED)});
}

// The second listing drops one root and names another one twice, which tests both the clearing of
// old entries and the rule for duplicates.
TEST_F(HardwareInfoTest, RefilledOnEveryCallAndLaterMountsHideEarlierOnes) {
    FVolumes->volumes = {{"/", DRIVE_FIXED, "ext4", "/dev/sda1"},
                         {"/mnt/x/", DRIVE_FIXED, "ext4", "/dev/sda2"}};
    THardwareInfo info(FLogger, FVolumes);
    // The result is not needed; the call puts "/mnt/x/" into the table so that its absence after
    // the next call proves the refill.
    info.getAllResources();
    FVolumes->volumes = {{"/", DRIVE_FIXED, "ext4", "/dev/sda1"},
                         {"/media/x/", DRIVE_FIXED, "xfs", "/dev/sdb1"},
                         {"/media/x/", DRIVE_RAMDISK, "tmpfs", "tmpfs"}};
    const auto table = info.getAllResources();
    // Three volumes but two different roots: "/media/x/" is listed twice and takes one entry.
    EXPECT_EQ(table->size(), 2u);
    EXPECT_FALSE(table->contains("/mnt/x/"));
    // The later volume wins, as a later mount covers an earlier one at the same place: DRIVE_FIXED
    // with xfs gives way to DRIVE_RAMDISK with tmpfs.
    EXPECT_EQ(table->get("/media/x/")->getDriveType(), DRIVE_RAMDISK);
}

TEST_F(HardwareInfoTest, MissingVolumesAreRefused) {
    // The logger is valid here, so the exception can come from the null volumes alone. A null
    // logger is accepted, as the next test shows.
    EXPECT_THROW(THardwareInfo(FLogger, nullptr), Quendo::System::EArgumentNilException);
}

TEST(HardwareInfoSystemTest, TheSystemTableHoldsTheRoot) {
    // Without a volumes argument the object reads the drives of the running system. The test can
    // therefore ask for no more than the root, whose spelling nativePath adapts to the platform.
    THardwareInfo info(nullptr);
    EXPECT_TRUE(info.getAllResources()->contains(Quendo::Testing::nativePath("/")));
}

TEST(KnownFoldersTest, UnknownFolderRaises) {
    try {
        // The cast produces a value that has no folder behind it; the function must raise for it
        // rather than return an empty path.
        getKnownFolderPath(static_cast<eKnownFolder>(42));
        // Reached when nothing was raised. FAIL returns from the test, so the handler below is not
        // involved.
        FAIL() << "no exception";
    } catch (const EKnownFoldersException& e) {
        // The code appears in the message as a signed decimal number, hence the minus sign.
        EXPECT_STREQ(e.what(), "failed to get known folder with error code: -2147024809");
    }
}

// For NetBIOS the name ends at the first dot, is put in upper case and cut to 15 characters:
// "empfang-arbeitsplatz-2.local" loses ".local", and of the remaining 22 characters
// "EMPFANG-ARBEITS" is left.
TEST(AComputerNameTest, FormatsFromHostAndCanonicalName) {
    using enum eCOMPUTER_NAME_FORMAT;
    const struct {
        const char* host;
        // Counts as the full name when it continues the host name with a dot. "buero-pcx.example"
        // starts with "buero-pc" but goes on with "x", so the domain stays empty. With an empty
        // canonical name the host's own dot decides: "empfang-arbeitsplatz-2.local" has the domain
        // "local".
        const char* canonical;
        eCOMPUTER_NAME_FORMAT format;
        const char* expected;
    } cases[] = {
        {"buero-pc", "buero-pc.praxis.example", ComputerNameDnsFullyQualified,
         "buero-pc.praxis.example"},
        {"buero-pc", "buero-pc.praxis.example", ComputerNamePhysicalDnsFullyQualified,
         "buero-pc.praxis.example"},
        {"buero-pc", "buero-pc.praxis.example", ComputerNameDnsDomain, "praxis.example"},
        {"buero-pc", "BUERO-PC.praxis.example", ComputerNameDnsHostname, "buero-pc"},
        {"buero-pc", "buero-pc.praxis.example", ComputerNameNetBIOS, "BUERO-PC"},
        {"empfang-arbeitsplatz-2.local", "", ComputerNameNetBIOS, "EMPFANG-ARBEITS"},
        {"empfang-arbeitsplatz-2.local", "", ComputerNamePhysicalDnsHostname,
         "empfang-arbeitsplatz-2"},
        {"empfang-arbeitsplatz-2.local", "", ComputerNameDnsFullyQualified,
         "empfang-arbeitsplatz-2.local"},
        {"empfang-arbeitsplatz-2.local", "", ComputerNameDnsDomain, "local"},
        // Another host's name, or one without domain, is not this host's full name.
        {"buero-pc", "localhost.localdomain", ComputerNameDnsFullyQualified, "buero-pc"},
        {"buero-pc", "buero-pc", ComputerNameDnsDomain, ""},
        {"buero-pc", "buero-pcx.example", ComputerNameDnsDomain, ""},
        {"", "x.example", ComputerNameDnsFullyQualified, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TAComputerName::formatComputerName(c.format, c.host, c.canonical), c.expected)
            << c.host << " / " << c.canonical << " / " << int(c.format);
    }
    // A value outside the known formats yields an empty string, not an exception.
    EXPECT_EQ(
        TAComputerName::formatComputerName(static_cast<eCOMPUTER_NAME_FORMAT>(9), "buero-pc", ""),
        "");
}

// The real names differ from machine to machine, so the test checks how they relate to each other
// instead of their values.
TEST(AComputerNameTest, TheSystemNamesFitTogether) {
    const std::string host =
        TAComputerName::GetComputerNameEx(AComputerName::ComputerNameDnsHostname);
    const std::string full =
        TAComputerName::GetComputerNameEx(AComputerName::ComputerNameDnsFullyQualified);
    const std::string domain =
        TAComputerName::GetComputerNameEx(AComputerName::ComputerNameDnsDomain);
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host.find('.'), std::string::npos);
    // With host "buero-pc" and domain "praxis.example" the full name is "buero-pc.praxis.example";
    // without a domain it is the bare host, with no dot at the end.
    EXPECT_EQ(full, domain.empty() ? host : host + "." + domain);
}

TEST(OperatingSystemInfoTest, JSONRoundTripKeepsEveryProperty) {
    // The numbers differ from each other so that two swapped properties would show, and the maxima
    // 4294967295 and 65535 reveal a reader that narrows or takes them as signed. The friendly name
    // holds quotation marks and an umlaut to test the escaping.
    const TOperatingSystemInfo original(10, 0, std::numeric_limits<std::uint32_t>::max(), 3, 2,
                                        std::numeric_limits<std::uint16_t>::max(), 0x110,
                                        eOS_INFO_ARCHITECTURE::x64, eOS_INFO_PRODUCT_TYPE::SERVER,
                                        "Windows Server 2019 \"Standard\" für Büros");
    const std::string json = original.toJSON();
    EXPECT_NE(json.find("\"Quendo.Common.Data.OperatingSystemInfo.TOperatingSystemInfo\""),
              std::string::npos)
        << json;
    // The architecture is written by name rather than by number, which is what lets a reader
    // recognise a name it does not know.
    EXPECT_NE(json.find("\"OSArchitecture\":\"x64\""), std::string::npos) << json;
    const auto read = TOperatingSystemInfo::fromJSON(json);
    ASSERT_TRUE(read.isPresent()) << json;
    const auto& info = *read.get();
    EXPECT_EQ(info.getMajorVersion(), 10u);
    EXPECT_EQ(info.getMinorVersion(), 0u);
    EXPECT_EQ(info.getBuildNumber(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(info.getProductType(), 3u);
    EXPECT_EQ(info.getServicePackMajorVersion(), 2u);
    EXPECT_EQ(info.getServicePackMinorVersion(), std::numeric_limits<std::uint16_t>::max());
    EXPECT_EQ(info.getOSProductSuite(), 0x110u);
    EXPECT_EQ(info.getOSArchitecture(), eOS_INFO_ARCHITECTURE::x64);
    EXPECT_EQ(info.getOSProductType(), eOS_INFO_PRODUCT_TYPE::SERVER);
    EXPECT_EQ(info.getOSFriendlyName(), "Windows Server 2019 \"Standard\" für Büros");
    // Writing the read object again must give the identical text, so the order and form of the
    // properties are covered as well.
    EXPECT_EQ(info.toJSON(), json);
}

TEST(OperatingSystemInfoTest, TextsThatAreNoDescriptionGiveNothingUnknownNamesGiveUnknown) {
    const std::string valid =
        TOperatingSystemInfo(6, 1, 7601, 1, 1, 0, 0, eOS_INFO_ARCHITECTURE::x86,
                             eOS_INFO_PRODUCT_TYPE::WORKSTATION, "Windows 7")
            .toJSON();
    // Changes one property of the valid text. The quotation mark that opens "MajorVersion" in the
    // pattern keeps it from matching inside "ServicePackMajorVersion". If the pattern is missing,
    // the expectation names it and replace raises std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The last three are well-formed JSON with a number out of range: 70000 is above the 16-bit
    // maximum of 65535, -6 is negative, and 4294967296 is one more than 32 bits hold. They must be
    // refused, not wrapped around.
    const std::string cases[] = {
        "",
        "{",
        "[]",
        "Windows 7",
        "{\"Quendo.Other.TClass\":{\"MajorVersion\":6}}",
        replaced("\"ServicePackMajorVersion\":1", "\"ServicePackMajorVersion\":70000"),
        replaced("\"MajorVersion\":6", "\"MajorVersion\":-6"),
        replaced("\"MajorVersion\":6", "\"MajorVersion\":4294967296"),
    };
    // Proves the starting text readable; otherwise the altered texts could be refused for a reason
    // that has nothing to do with the alteration.
    EXPECT_TRUE(TOperatingSystemInfo::fromJSON(valid).isPresent());
    // An architecture written by a newer system is one this program does not know.
    const auto newer = TOperatingSystemInfo::fromJSON(replaced("\"x86\"", "\"ARM64\""));
    ASSERT_TRUE(newer.isPresent());
    EXPECT_EQ(newer.get()->getOSArchitecture(), eOS_INFO_ARCHITECTURE::UNKNOWN);
    // The unknown name costs just the architecture; the other properties are still read.
    EXPECT_EQ(newer.get()->getBuildNumber(), 7601u);
    for (const auto& text : cases) {
        EXPECT_FALSE(TOperatingSystemInfo::fromJSON(text).isPresent()) << text;
    }
}

TEST(OperatingSystemInfoTest, TheRunningSystemDescribesItself) {
    const auto info = TOperatingSystemInfo::current();
    EXPECT_FALSE(info->getOSFriendlyName().empty());
    EXPECT_GT(info->getMajorVersion(), 0u);
    // Takes the real system's friendly name through JSON, whatever characters it contains.
    const auto read = TOperatingSystemInfo::fromJSON(info->toJSON());
    ASSERT_TRUE(read.isPresent());
    EXPECT_EQ(read.get()->getOSFriendlyName(), info->getOSFriendlyName());
}

}  // namespace
