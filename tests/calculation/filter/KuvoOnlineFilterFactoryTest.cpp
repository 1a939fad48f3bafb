// The factory: documents from files (with and without byte-order mark), streams and
// strings, and every way a document can be refused.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "framework/lang/Exceptions.h"
#include "framework/lang/RegularExpression.h"
#include "platform/ErrorCodes.h"
#include "tests/support/NativePath.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;
using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory;
using Quendo::System::EInOutError;
using Quendo::System::RegularExpressions::ERegularExpressionError;
using Quendo::Testing::TTempDir;

// Hands one small document to the factory as file, stream and string, and judges the resulting
// filter by its answers in expectDocumentFilter. Refusals fall into layers, each with its own
// exception: a source that cannot be read raises EInOutError, text that is not JSON
// json::parse_error, JSON of the wrong shape json::type_error, and a pattern that does not compile
// ERegularExpressionError. The tests keep these apart so that a caller can tell the causes from
// each other.
const std::string kTopDir = Quendo::Testing::nativePath("/srv/data/quendo/");

// A document with text beyond ASCII, so that a wrong decoding shows: the rule matches
// "*.<a-umlaut>bc" and is named "Gr<o-umlaut><sharp s>e".
const std::string kDocument =
    "{\"FilterSettings\": {\"FilterList\": [{\"Name\": \"Gr\xC3\xB6\xC3\x9F"
    "e\", \"Type\": \"END_WITH\", \"ApplyToFile\": true, \"PatternList\": "
    "[{\"Pattern\": \"*.\xC3\xA4"
    "bc\"}]}]}, \"DeselectedSourceList\": [\"C:\\\\\\\\Quendo\\\\\\\\Prog\"]}";

// The umlauts carry the test: bytes decoded wrongly would change the rule's name or its pattern,
// and one of the first two checks would fail.
void expectDocumentFilter(const IKuvoOnlineFilter& filter) {
    EXPECT_TRUE(
        filter.getFilters()->contains("Gr\xC3\xB6\xC3\x9F"
                                      "e"));
    // The path has the capital umlaut (C3 84) and the pattern the small one (C3 A4), so ignoring
    // case has to work beyond ASCII.
    EXPECT_TRUE(filter.isExcludedFile(kTopDir + Quendo::Testing::nativePath("Daten/x.\xC3\x84"
                                                                            "BC")));
    EXPECT_FALSE(filter.isExcludedFile(kTopDir + Quendo::Testing::nativePath("Daten/x.abc")));
    // The entry in the document still holds doubled backslashes after JSON decoding. It has to be
    // read as "C:\Quendo\Prog" and moved to the installation folder before "Prog/Bin" can lie
    // below it.
    EXPECT_TRUE(filter.isExcludedFolder(kTopDir + Quendo::Testing::nativePath("Prog/Bin")));
}

// The document as UTF-16 in the given byte order.
std::string utf16(const std::string& utf8, bool bigEndian) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = b;
        std::size_t length = 1;
        if (b >= 0xC0) {
            // Example: C3 B6 gives (0xC3 & 0x1F) << 6 = 0xC0, joined with 0xB6 & 0x3F = 0x36 to
            // 0xF6. Longer sequences would come out wrong, so new text in kDocument has to stay
            // within two bytes a character.
            cp = ((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            length = 2;  // the document holds two-byte characters only
        }
        const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
        // 0xF6 becomes the bytes F6 00 in little-endian and 00 F6 in big-endian order. Adding
        // single characters keeps the zero bytes in the string.
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
        i += length;
    }
    return out;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps line-end translation away from the UTF-16 bytes. The temporary stream is
    // closed at the end of the statement, so the file is complete before the factory opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(KuvoOnlineFilterFactoryTest, ReadsFilesWithAndWithoutByteOrderMark) {
    const TTempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"plain.json", kDocument},
        {"utf8bom.json", "\xEF\xBB\xBF" + kDocument},
        {"utf16le.json", "\xFF\xFE" + utf16(kDocument, false)},
        {"utf16be.json", "\xFE\xFF" + utf16(kDocument, true)},
    };
    const TKuvoOnlineFilterFactory factory(nullptr);
    for (const auto& file : files) {
        // The checks sit in a shared helper, so a failure there would not show which encoding was
        // being read without this trace.
        SCOPED_TRACE(file.name);
        writeBytes(dir / file.name, file.bytes);
        expectDocumentFilter(*factory.createFilterFromFile(dir / file.name, kTopDir));
        std::istringstream stream(file.bytes);
        expectDocumentFilter(*factory.createFilterFromStream(stream, kTopDir));
    }
    expectDocumentFilter(*factory.createFilterFromString(kDocument, kTopDir));
    // A string may begin with the UTF-8 mark, whereas a UTF-16 mark in a string is refused further
    // down.
    expectDocumentFilter(*factory.createFilterFromString("\xEF\xBB\xBF" + kDocument, kTopDir));
}

TEST(KuvoOnlineFilterFactoryTest, FilesThatCannotBeReadRaiseTheFileError) {
    const TTempDir dir;
    dir.makeFolder("folder");
    // One byte over the limit is the smallest size that has to be refused.
    dir.writeFile("large.json", TKuvoOnlineFilterFactory::MAX_FILE_SIZE + 1);
    const TKuvoOnlineFilterFactory factory(nullptr);
    const struct {
        std::string path;
        std::uint32_t code;
    } cases[] = {
        {dir / "missing.json", Quendo::Platform::ERROR_PATH_NOT_FOUND},
        {dir / "folder", Quendo::Platform::ERROR_ACCESS_DENIED},
        {dir / "large.json", Quendo::Platform::windowsErrorFromErrno(EFBIG)},
        // A device may be endless: refused without reading it.
        {"/dev/zero", Quendo::Platform::ERROR_BAD_FILE_TYPE},
    };
    for (const auto& c : cases) {
        try {
            factory.createFilterFromFile(c.path, kTopDir);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const EInOutError& e) {
            // The code tells the causes apart, and the path in the message tells the user which
            // file was meant.
            EXPECT_EQ(e.getErrorCode(), c.code);
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST(KuvoOnlineFilterFactoryTest, FailedStreamRaisesTheFileError) {
    const TKuvoOnlineFilterFactory factory(nullptr);
    // Opening fails and leaves the stream in a failed state. That must not pass for an empty
    // document, which would raise a parse error instead.
    std::ifstream unopened("/nonexistent/kolfilter.json");
    EXPECT_THROW(factory.createFilterFromStream(unopened, kTopDir), EInOutError);
}

TEST(KuvoOnlineFilterFactoryTest, DocumentsThatAreNotJson) {
    const TKuvoOnlineFilterFactory factory(nullptr);
    // The fourth text has a lone C3 before the closing quote. That byte announces a second one,
    // which the quote cannot be, so the text is not valid UTF-8.
    const std::string cases[] = {
        "",
        "{",
        "{\"FilterSettings\": {\"FilterList\": [}}",
        "{\"DeselectedSourceList\": [\"C:\\\\Quendo\\\\\xC3\"]}",  // not UTF-8
        "\xFF\xFE{}",  // a byte-order mark only files and streams honour
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(factory.createFilterFromString(text, kTopDir), json::parse_error) << text;
    }
}

TEST(KuvoOnlineFilterFactoryTest, DocumentsOfTheWrongShape) {
    const TKuvoOnlineFilterFactory factory(nullptr);
    // Each text parses, so the error has to come from reading the values. The cases go down level
    // by level, from the document itself to the entries of both lists; none of them may be taken
    // for an empty filter.
    const std::string cases[] = {
        "[]",
        "\"FilterSettings\"",
        "42",
        "{\"FilterSettings\": []}",
        "{\"FilterSettings\": {\"FilterList\": {}}}",
        "{\"FilterSettings\": {\"FilterList\": \"*.exe\"}}",
        "{\"FilterSettings\": {\"FilterList\": [[]]}}",
        "{\"FilterSettings\": {\"FilterList\": [{\"Include\": \"ja\"}]}}",
        "{\"DeselectedSourceList\": \"C:\\\\Quendo\\\\Prog\"}",
        "{\"DeselectedSourceList\": [1]}",
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(factory.createFilterFromString(text, kTopDir), json::type_error) << text;
    }
}

TEST(KuvoOnlineFilterFactoryTest, CustomRuleThatDoesNotCompile) {
    const TKuvoOnlineFilterFactory factory(nullptr);
    // The first pattern is sound, so the error shows that later entries are compiled too, while
    // the filter is built and not at the first path it is asked about.
    const std::string text =
        "{\"FilterSettings\": {\"FilterList\": [{\"Type\": \"CUSTOM\", \"ApplyToFile\": true, "
        "\"PatternList\": [{\"Pattern\": \"^ok$\"}, {\"Pattern\": \"^(bad$\"}]}]}}";
    EXPECT_THROW(factory.createFilterFromString(text, kTopDir), ERegularExpressionError);
}

}  // namespace
