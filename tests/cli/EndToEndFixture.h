#pragma once
// The end-to-end tests' fixture: an installation "Quendo" in a temporary folder that
// is the working folder of the program's runs, and filter documents written there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/ProgramRunner.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Testing::runProgram;
using Quendo::Testing::TProgramResult;
using Quendo::Testing::TTempDir;

const std::string kProgram = KUVO_CLI_PROGRAM;
// The program's file name, for copies of it ("kuvo-online-check.exe" on Windows).
const std::string kProgramName = std::filesystem::path(kProgram).filename().string();
const std::string kPrefix = "kuvo-online-check: ";
const std::string kProgress = "Dateien überprüft: ";

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// A filter document with one file rule of the given type and patterns.
inline std::string filterDocument(const std::string& type,
                                  const std::vector<std::string>& patterns) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : patterns) list.push_back({{"Pattern", p}});
    return nlohmann::json{{"FilterSettings",
                           {{"FilterList", nlohmann::json::array({{{"Include", false},
                                                                   {"Name", "Test"},
                                                                   {"Type", type},
                                                                   {"ApplyToFile", true},
                                                                   {"PatternList", list}}})}}},
                          {"DeselectedSourceList", nlohmann::json::array()}}
        .dump();
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { writeInstallation("Quendo"); }

    void writeInstallation(const std::string& folder) const {
        temp.writeFile(folder + "/Stand.ini");
        temp.writeFile(folder + "/Mavrek/Prog/ident.mk");
    }
    TProgramResult run(const std::vector<std::string>& args) const {
        return runProgram(kProgram, args, temp.path());
    }

    TTempDir temp;
};

}  // namespace
