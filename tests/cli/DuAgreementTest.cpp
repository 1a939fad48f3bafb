// The built kuvo-online-check against du on trees where counting by path goes
// wrong: files with several hard links, and a tree nested deeper than a path the
// system takes in one call. du counts each file once and measures every level; the
// tool's file sums must agree with du's bytes less those of the folders (du counts
// a folder's own size, the tool counts files only).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/ProgramRunner.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using Quendo::Testing::runProgram;
using Quendo::Testing::TTempDir;

const std::string kProgram = KUVO_CLI_PROGRAM;

// The numbers a shell command prints, one a line.
std::vector<std::uint64_t> shellNumbers(const std::string& command, const std::string& folder) {
    const auto result = runProgram("/bin/sh", {"-c", command}, folder);
    EXPECT_EQ(result.exitCode, 0) << command << ": " << result.err;
    std::vector<std::uint64_t> numbers;
    std::istringstream lines(result.out);
    for (std::uint64_t number = 0; lines >> number;) numbers.push_back(number);
    return numbers;
}

// The bytes of the files below each folder as du counts them, a file with several
// links once across all folders (in the order given): du's apparent sizes less the
// sizes of the folders themselves.
std::vector<std::uint64_t> duFileBytes(const std::vector<std::string>& folders,
                                       const std::string& workingFolder) {
    std::string list;
    for (const auto& folder : folders) list += " '" + folder + "'";
    const auto totals = shellNumbers("du -sb" + list + " | cut -f1", workingFolder);
    std::vector<std::uint64_t> files;
    for (std::size_t i = 0; i < folders.size() && i < totals.size(); ++i) {
        const auto own = shellNumbers(
            "find '" + folders[i] + "' -type d -printf '%s\\n' | awk '{s+=$1} END {print s+0}'",
            workingFolder);
        files.push_back(own.empty() ? 0 : totals[i] - own[0]);
    }
    return files;
}

class DuAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp.writeFile("Quendo/Stand.ini", 300);
        temp.writeFile("Quendo/Mavrek/Prog/ident.mk", 20);
    }
    json runJson(const std::vector<std::string>& args) const {
        const auto result = runProgram(kProgram, args, temp.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return json::parse(result.out);
    }
    void link(const std::string& from, const std::string& to) const {
        temp.makeFolder(to.substr(0, to.rfind('/')));
        ASSERT_EQ(::link((temp / from).c_str(), (temp / to).c_str()), 0) << to;
    }

    TTempDir temp;
};

// Four links to one 10 MB file, two in the Quendo folder and two in a further
// source: counted once, in the Quendo folder, which is walked first.
TEST_F(DuAgreementTest, HardLinkedFilesCountOnce) {
    constexpr std::uint64_t tenMB = 10'000'000;
    temp.writeFile("Quendo/Daten/gross.dat", tenMB);
    link("Quendo/Daten/gross.dat", "Quendo/Kopie/gross.dat");
    link("Quendo/Daten/gross.dat", "Extra/gross.dat");
    link("Quendo/Daten/gross.dat", "Extra/Unter/noch.dat");
    temp.writeFile("Extra/eigen.txt", 1234);

    const auto du = duFileBytes({"Quendo", "Extra"}, temp.path());
    ASSERT_EQ(du, (std::vector<std::uint64_t>{300 + 20 + tenMB, 1234}));
    const json output = runJson({"--json", "Quendo", "Extra"});
    EXPECT_EQ(output["quendo"]["originalBytes"].get<std::uint64_t>(), du[0]);
    EXPECT_EQ(output["additional"]["originalBytes"].get<std::uint64_t>(), du[1]);
    EXPECT_EQ(output["hardLinks"]["quendo"], (json{{"furtherLinks", 1}, {"originalBytes", tenMB}}));
    EXPECT_EQ(output["hardLinks"]["additional"],
              (json{{"furtherLinks", 2}, {"originalBytes", 2 * tenMB}}));
    EXPECT_EQ(output["filesExamined"].get<int>(), 4);

    const auto table = runProgram(kProgram, {"Quendo", "Extra"}, temp.path());
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("  Weitere Hardlinks (nur einmal gezählt)"), std::string::npos)
        << table.out;
}

// 2,000 levels of 10-character names (22,000 characters of path) with a file on
// each level: every level is measured, nothing is unreadable.
TEST_F(DuAgreementTest, TreeDeeperThanThePathLimitIsMeasuredWhole) {
    constexpr int levels = 2000;
    temp.makeFolder("Tief");
    int fd = ::open((temp / "Tief").c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        const int file = ::openat(fd, "datei.txt", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::ftruncate(file, level + 1), 0);
        ::close(file);
        ASSERT_EQ(::mkdirat(fd, "ebene-0001", 0755), 0);
        const int child = ::openat(fd, "ebene-0001", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = child;
    }
    ASSERT_GE(fd, 0);
    ::close(fd);

    const auto du = duFileBytes({"Tief"}, temp.path());
    ASSERT_EQ(du, (std::vector<std::uint64_t>{levels * (levels + 1) / 2}));
    const json output = runJson({"--json", "Quendo", "Tief"});
    EXPECT_EQ(output["additional"]["originalBytes"].get<std::uint64_t>(), du[0]);
    EXPECT_EQ(output["unreadableFolders"].get<int>(), 0);
    EXPECT_EQ(output["filesExamined"].get<int>(), levels + 2);

    const auto table = runProgram(kProgram, {"Quendo", "Tief"}, temp.path());
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out.find("Warnung"), std::string::npos) << table.out;
}

}  // namespace
