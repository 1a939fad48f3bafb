// The built kuvo-online-check run as a child process where only POSIX can set the
// scene: folders and files the program may not read (run as another user), and
// interrupts sent while progress shows on a terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/cli/EndToEndFixture.h"
#include "tests/cli/TerminalProgram.h"

namespace {

using nlohmann::json;
using Quendo::Testing::TTerminalProgram;

// Run without the rights of an administrator: a source in a folder that may not be
// searched and a filter document that may not be read are refused with the reason;
// a folder below the Quendo folder that may not be listed leaves the result too
// low, and the result says so.
TEST_F(EndToEndTest, WhatMayNotBeReadIsNamed) {
    temp.writeFile("Quendo/Daten/a.txt", 1000);
    temp.writeFile("Quendo/Privat/geheim.txt", 1000);
    temp.writeFile("Gesperrt/Ordner/b.txt", 10);
    writeText(temp / "Gesperrt/filter.json", "{}");
    using std::filesystem::perms;
    std::filesystem::permissions(temp.path(), perms::owner_all | perms::group_read |
                                                  perms::group_exec | perms::others_read |
                                                  perms::others_exec);
    std::filesystem::permissions(temp / "Quendo/Privat", perms::none);
    std::filesystem::permissions(temp / "Gesperrt", perms::none);
    const auto runLimited = [&](const std::vector<std::string>& args) {
        return Quendo::Testing::runProgramUnprivileged(kProgram, args, temp.path());
    };

    const auto source = runLimited({"Quendo", "Gesperrt/Ordner"});
    EXPECT_EQ(source.exitCode, 2);
    EXPECT_EQ(source.err, kPrefix +
                              "Die Sicherungsquelle »Gesperrt/Ordner« kann nicht geprüft werden: "
                              "Keine Berechtigung.\n");
    const auto filter = runLimited({"--filter", "Gesperrt/filter.json", "Quendo"});
    EXPECT_EQ(filter.exitCode, 2);
    EXPECT_EQ(filter.err, kPrefix +
                              "Die Filterdatei »Gesperrt/filter.json« kann nicht gelesen werden: "
                              "Keine Berechtigung.\n");

    const std::string privat = temp / "Quendo/Privat/";
    const auto table = runLimited({"--brief", "Quendo"});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_TRUE(
        table.out.ends_with("Warnung: 1 Ordner konnte nicht gelesen werden; sein Inhalt "
                            "fehlt im Ergebnis (" +
                            privat + ").\n"))
        << table.out;
    const auto asJson = runLimited({"--json", "Quendo"});
    EXPECT_EQ(asJson.exitCode, 0) << asJson.err;
    const auto output = json::parse(asJson.out);
    EXPECT_EQ(output["unreadableFolders"].get<int>(), 1);
    EXPECT_EQ(output["unreadableExamples"], json::array({privat}));
    EXPECT_EQ(output["quendo"]["originalBytes"].get<std::uint64_t>(), 1000u);
}

// Masks of signals each thread of a running process blocks (SigBlk in
// /proc/PID/task/TID/status), by thread number.
std::map<std::string, std::uint64_t> blockedSignalsPerThread(pid_t pid) {
    std::map<std::string, std::uint64_t> masks;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0) {
                masks[task.path().filename()] = std::stoull(line.substr(7), nullptr, 16);
            }
        }
    }
    return masks;
}

// Progress appears on a terminal while the walk runs; an interrupt then aborts it
// with the message and exit code 130, and no result is printed. The request must
// be blocked on every thread (the logging worker, the walk), or the system may
// deliver it to one of them and end the process before the message.
TEST_F(EndToEndTest, InterruptDuringTheWalk) {
    for (int folder = 0; folder < 40; ++folder) {
        for (int file = 0; file < 250; ++file) {
            temp.writeFile("Quendo/Ordner" + std::to_string(folder) + "/Datei" +
                           std::to_string(file) + ".txt");
        }
    }
    // Many patterns make every file's check slow, so the walk lasts well beyond
    // the moment the signal is sent: with "?" each mask is tried on every name
    // (plain literal masks would be looked up at once).
    std::vector<std::string> patterns;
    for (int i = 0; i < 3000; ++i) patterns.push_back("*.m?ster" + std::to_string(i));
    writeText(temp / "langsam.json", filterDocument("CONTAIN", patterns));

    for (const int signal : {SIGTERM, SIGINT}) {
        TTerminalProgram program(kProgram, {"--json", "--filter", "langsam.json", "Quendo"},
                                 temp.path());
        ASSERT_TRUE(program.waitForError(kProgress)) << signal;
        const auto masks = blockedSignalsPerThread(program.pid());
        EXPECT_GE(masks.size(), 4u) << "main, interrupt watch, logging worker and walk";
        // One thread takes the requests: while it waits for them in sigtimedwait the
        // system shows them as not blocked there. The main thread is not that one.
        int takers = 0;
        for (const auto& [thread, mask] : masks) {
            const bool blocked =
                (mask & (1ull << (SIGINT - 1))) != 0 && (mask & (1ull << (SIGTERM - 1))) != 0;
            if (!blocked) ++takers;
            if (thread == std::to_string(program.pid())) {
                EXPECT_TRUE(blocked) << "main";
            }
        }
        EXPECT_LE(takers, 1) << signal;
        program.sendSignal(signal);
        const auto result = program.wait();
        EXPECT_EQ(result.exitCode, 130) << signal << " " << result.signal;
        EXPECT_NE(result.err.find("Die Berechnung wurde abgebrochen."), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "") << signal;
    }
}

TEST_F(EndToEndTest, QuietShowsNoProgressOnATerminal) {
    TTerminalProgram program(kProgram, {"--quiet", "Quendo"}, temp.path());
    const auto result = program.wait();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
}

}  // namespace
