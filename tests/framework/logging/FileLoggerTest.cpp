// The file logger: one file, appended to; the byte-order mark only in a file that
// starts empty; no file left behind when nothing was written; the log read back; and
// files that cannot be opened.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/logging/Common.h"
#include "framework/logging/FileLogger.h"
#include "platform/FileSystem.h"
#include "platform/TemporaryFolder.h"
#include "tests/support/NativePath.h"
#include "tests/support/SystemNames.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::System::Logging::Common;
using Quendo::Platform::ePathKind;
using Quendo::Platform::getPathKind;
using Quendo::System::Logging::Logging::fileLoggerPath;
using Quendo::System::Logging::Logging::TFileLogger;
using Quendo::Testing::nativePath;
using Quendo::Testing::TTempDir;

using TLogger = TFileLogger<TLogItem>;

// U+FEFF encoded in UTF-8, three bytes.
const std::string BOM = "\xEF\xBB\xBF";

// Binary mode keeps "\r\n" and the mark exactly as stored. A missing file reads as an empty
// string, so tests that must tell the two apart ask getPathKind.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file before a logger opens it.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Given to the logger in place of its own format, this leaves out process, thread and time, so
// that whole files can be compared.
std::string messageOnly(const TLogItem& item) {
    return item.getMsg() + "\n";
}

// The default level is ERROR because a new logger starts at WARN and would drop anything lower.
TLogItem item(const std::string& msg, eLOG_LEVEL level = LOG_LEVEL_ERROR) {
    return TLogItem(msg, 1, 45000.25, level);
}

TEST(FileLoggerTest, CreatesTheFileAndItsFoldersAndWritesEntriesAfterABom) {
    const TTempDir dir;
    const std::string path = dir / "a/b/app.log";
    {
        // The inner block ends the logger's life before the file is read, so entries still
        // buffered are written by then.
        TLogger logger(path);
        EXPECT_EQ(logger.getFilePath(), path);
        logger.log(TLogItem("first", 9, 45000.25, LOG_LEVEL_WARN));
        logger.log(item("second", LOG_LEVEL_INFO));  // below the logger's level
    }
    const std::string content = readAll(path);
    // The process number differs from run to run, so only the text before and after it is
    // compared.
    EXPECT_TRUE(content.starts_with(BOM + "PID[")) << content;
    // The timestamp counts days from 30 December 1899: 45000 is 15 March 2023 and the fraction .25
    // is a quarter of a day, 06:00.
    EXPECT_TRUE(content.ends_with("] TID[9] 3/15/2023 06:00:00,000 [LOG_LEVEL_WARN]: first\r\n"))
        << content;
    EXPECT_EQ(content.find("second"), std::string::npos);
}

TEST(FileLoggerTest, AppendsToAnExistingFileWithoutASecondBom) {
    const TTempDir dir;
    struct TCase {
        std::string before;
        std::string after;
    };
    const TCase cases[] = {
        {BOM + "old\n", BOM + "old\nnew\n"},
        {"no mark\n", "no mark\nnew\n"},
        {"", BOM + "new\n"},  // an empty file gets the mark
    };
    for (const auto& c : cases) {
        const std::string path = dir / "existing.log";
        // All cases use the same path; this overwrites what the case before left behind.
        writeBytes(path, c.before);
        {
            TLogger logger(path, messageOnly);
            logger.log(item("new"));
        }
        EXPECT_EQ(readAll(path), c.after) << c.before;
    }
}

TEST(FileLoggerTest, AFileItCreatedAndNeverWroteToIsRemoved) {
    const TTempDir dir;
    {
        TLogger logger(dir / "unused.log");
        // The file is there as soon as the logger is constructed, not only from the first entry
        // on.
        EXPECT_EQ(getPathKind(dir / "unused.log"), ePathKind::FILE);
    }
    EXPECT_EQ(getPathKind(dir / "unused.log"), ePathKind::MISSING);
    {
        TLogger logger(dir / "filtered.log");
        // DEBUG is below the starting level, so the flush has no entry to write, and the file
        // still counts as unused and goes.
        logger.log(item("dropped", LOG_LEVEL_DEBUG));
        logger.flush();
    }
    EXPECT_EQ(getPathKind(dir / "filtered.log"), ePathKind::MISSING);
    // Also empty at the end, but it existed before the logger, which therefore must not remove it.
    writeBytes(dir / "kept.log", "");
    { TLogger logger(dir / "kept.log"); }
    EXPECT_EQ(getPathKind(dir / "kept.log"), ePathKind::FILE);  // not its own file
}

// Two programs logging into one file: each entry lands at the end, whoever wrote
// last, and a file one of them created is kept once the other wrote to it.
TEST(FileLoggerTest, WritersSharingAFileKeepEachOthersEntries) {
    const TTempDir dir;
    const std::string path = dir / "shared.log";
    {
        // Held by pointer so that it can be destroyed while the second logger still has the file
        // open.
        auto first = std::make_unique<TLogger>(path, messageOnly);
        TLogger second(path, messageOnly);
        second.log(item("b1"));
        second.flush();
        first.reset();  // created the file, wrote nothing of its own
        EXPECT_EQ(getPathKind(path), ePathKind::FILE);
        // Opened when the file already holds "b1", so it must not add a second mark.
        TLogger third(path, messageOnly);
        third.log(item("c1"));
        third.flush();
        // "c1" was written by another logger since this one's last write. The entry must follow
        // it, not land at the position where "b1" ended.
        second.log(item("b2"));
        second.flush();
        // Left unflushed on purpose: the destructor has to write it, behind "b2".
        third.log(item("c2"));
    }
    EXPECT_EQ(readAll(path), BOM + "b1\nc1\nb2\nc2\n");
}

TEST(FileLoggerTest, GetLogAnswersTheTextWrittenSoFar) {
    const TTempDir dir;
    writeBytes(dir / "app.log", BOM + "earlier\n");
    TLogger logger(dir / "app.log", messageOnly);
    logger.log(item("one"));
    // The mark at the start of the file is not part of the answer, while text from before this
    // logger is.
    EXPECT_EQ(logger.getLog(), "earlier\none\n");  // flushes first
    logger.log(item("two"));
    EXPECT_EQ(logger.getLog(), "earlier\none\ntwo\n");
    EXPECT_EQ(logger.getLogLevel(), LOG_LEVEL_WARN);
    logger.setLevel(LOG_LEVEL_DEBUG);
    EXPECT_EQ(logger.getLogLevel(), LOG_LEVEL_DEBUG);
}

TEST(FileLoggerTest, EntriesLargerThanTheBufferKeepTheirOrder) {
    const TTempDir dir;
    // One entry too large for the buffer must not overtake "before", which may still be waiting
    // there, nor fall behind the small entries that follow.
    const std::string large(100000, 'x');
    {
        TLogger logger(dir / "app.log", messageOnly);
        logger.log(item("before"));
        logger.log(item(large));
        for (int i = 0; i < 1000; ++i) logger.log(item(std::to_string(i)));
    }
    std::string expected = BOM + "before\n" + large + "\n";
    for (int i = 0; i < 1000; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(readAll(dir / "app.log"), expected);
}

TEST(FileLoggerTest, AFileThatCannotBeOpenedGivesALoggerThatWritesNothing) {
    const TTempDir dir;
    dir.makeFolder("folder");
    dir.writeFile("file");
    // Two ways to fail: the path itself is a folder, or a parent of it is a file, so that the
    // folders cannot be made.
    for (const std::string& path : {dir / "folder", dir / "file/sub/app.log"}) {
        TLogger logger(path);
        EXPECT_NO_THROW(logger.log(item("x")));
        EXPECT_NO_THROW(logger.flush());
        EXPECT_EQ(logger.getLog(), "") << path;
    }
    // The failed attempts must leave what stood in the way as it was.
    EXPECT_EQ(getPathKind(dir / "folder"), ePathKind::FOLDER);
    EXPECT_EQ(readAll(dir / "file"), "");
}

TEST(FileLoggerTest, ARelativeNameIsTakenInTheTemporaryFolder) {
    const std::string temp = Quendo::Platform::temporaryFolder() + Quendo::Platform::PATH_DELIMITER;
    // The ".." cancels "logs", so nothing of the folder remains in the result; a leading "." is
    // dropped in the same way below.
    EXPECT_EQ(fileLoggerPath(nativePath("logs/../app.log")), temp + "app.log");
    EXPECT_EQ(fileLoggerPath(nativePath("./x/app.log")), temp + nativePath("x/app.log"));
    EXPECT_EQ(fileLoggerPath(nativePath("/var/log/app.log")), nativePath("/var/log/app.log"));
    // Rooted paths in other spellings also come back unchanged, without the temporary folder in
    // front.
    for (const std::string& rooted : Quendo::Testing::otherRootedPaths()) {
        EXPECT_EQ(fileLoggerPath(rooted), rooted);
    }
}

}  // namespace
