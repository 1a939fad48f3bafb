// The INI pair and its in-memory document: layout, encodings, the reading rules for
// untidy files, typed values and what the writer refuses.

#include <gtest/gtest.h>

#include <sstream>

#include "framework/serialization/INIDeserializer.h"
#include "framework/serialization/MemIniFileEx.h"
#include "tests/framework/serialization/SerializationTestClasses.h"

namespace Quendo::Testing::Serialization {
namespace {

using System::Utils::Serialization::INIDeserializer::TINIDeserializer;
using System::Utils::Serialization::MemIniFileEx::TMemIniFileEx;

// A failed load is reported but does not stop the test; the caller then works on whatever the
// document holds.
TMemIniFileEx load(const std::string& text) {
    TMemIniFileEx ini;
    std::istringstream stream(text);
    EXPECT_TRUE(ini.loadFromStream(stream));
    return ini;
}

TEST(INISerializationTest, LayoutOfSectionsValuesAndArrays) {
    auto path = std::make_shared<TPathAppenderConfiguration>();
    // The leading space makes the writer add quotes, since the reader trims unquoted values and
    // would lose it.
    path->setPath(" Logs");
    path->setLogRotation(ROTATION_DAILY);
    path->FAppendModuleName = true;
    // The null in second place tests that positions survive: it is written as "" in the list and
    // gets no section.
    path->FModuleNameRegexFilters = {std::make_shared<TRegexFilter>("a,b", ""), nullptr};
    // The filter's section is named after its owner's section, the field and its index 0, and the
    // list holds that name. A boolean is written as 1, an enumeration by name. "a,b" stays
    // unquoted because a comma separates items only in lists.
    EXPECT_EQ(TINISerialization<TPathAppenderConfiguration>::serialize(path),
              "[Quendo.Testing.Serialization.TPathAppenderConfiguration]\r\n"
              "SerialVersionUID=8851388\r\n"
              "LogPath=\" Logs\"\r\n"
              "AppendModuleName=1\r\n"
              "ModuleNameRegexFilters="
              "Quendo.Testing.Serialization.TPathAppenderConfiguration.ModuleNameRegexFilters.0,"
              "\"\"\r\n"
              "LogRotation=ROTATION_DAILY\r\n"
              "\r\n"
              "[Quendo.Testing.Serialization.TPathAppenderConfiguration.ModuleNameRegexFilters.0]"
              "\r\n"
              "SerialVersionUID=1412582\r\n"
              "RegexPattern=a,b\r\n"
              "ReplaceString=\r\n");
}

// Installers on Windows write Windows-1252; text that is not valid UTF-8 is read so.
TEST(INISerializationTest, ReadsUtf8WithAndWithoutByteOrderMarkAndWindows1252) {
    // The value is the expected UTF-8. In the third case FC alone is no valid UTF-8, so the whole
    // text is read as Windows-1252: FC becomes C3 BC and 80 becomes E2 82 AC. Byte 81 has no
    // character there and turns into C2 81. The last case shows that a byte order mark does not
    // prevent this fallback. The literals are split before "e" because it would otherwise be read
    // as part of the hex escape.
    const struct {
        const char* file;
        const char* value;
    } cases[] = {
        {"[S]\nName=M\xC3\xBCller \xE2\x82\xAC\n", "M\xC3\xBCller \xE2\x82\xAC"},
        {"\xEF\xBB\xBF[S]\nName=M\xC3\xBCller\n", "M\xC3\xBCller"},
        {"[S]\nName=M\xFCller Stra\xDF"
         "e \x80\x84\x9F\n",
         "M\xC3\xBCller Stra\xC3\x9F"
         "e \xE2\x82\xAC\xE2\x80\x9E\xC5\xB8"},
        {"[S]\nName=\xC0\xAF \x81\n", "\xC3\x80\xC2\xAF \xC2\x81"},    // overlong UTF-8
        {"[S]\nName=\xED\xA0\x80\n", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a UTF-16 surrogate
        {"\xEF\xBB\xBF[S]\nName=\xE4\n", "\xC3\xA4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.file).readString("S", "Name", "missing"), c.value) << c.file;
    }
}

TEST(INISerializationTest, ReadingRulesForUntidyFiles) {
    // Carriage return, line feed and the pair of both each end a line. Names are trimmed and
    // compared without case, so "[ main ]" continues Main and "Key=third" is a third attempt at
    // the same key; the first value stays.
    const TMemIniFileEx ini = load(
        "before=any section\r\n"
        "[Main]\r\n"
        "  Key = value with spaces  \r\n"
        "; Comment=1\r\n"
        "a line without equals sign\r\n"
        "=no name\r\n"
        "key=second\r\n"
        "[ main ]\r\n"
        "Other=1\r"
        "Last=2\n"
        "Key=third\n"
        "[Empty]\n"
        "[Unclosed\n"
        "Open=x\n");
    EXPECT_EQ(ini.readString("Main", "Key", "missing"), "value with spaces");
    EXPECT_EQ(ini.readString("MAIN", "KEY", "missing"), "value with spaces");
    EXPECT_EQ(ini.readString("Main", "Other", "missing"), "1");
    EXPECT_EQ(ini.readString("Main", "Last", "missing"), "2");
    // "[Unclosed" is no section header and is skipped, so Empty is still the current section when
    // "Open=x" is read.
    EXPECT_EQ(ini.readString("Empty", "Open", "missing"), "x");
    // Comments, lines without an equals sign, lines without a name and values before the first
    // section are dropped without making the load fail.
    EXPECT_FALSE(ini.valueExists("Main", "; Comment"));
    EXPECT_FALSE(ini.valueExists("Main", "a line without equals sign"));
    EXPECT_FALSE(ini.valueExists("Main", ""));
    EXPECT_FALSE(ini.valueExists("", "before"));
    EXPECT_TRUE(ini.sectionExists("Empty"));
    EXPECT_FALSE(ini.sectionExists("Unclosed"));
    // Values keep the order of the file and the spelling of their first appearance; the repeated
    // keys leave no trace.
    EXPECT_EQ(ini.readSectionValues("MAIN"),
              (std::vector<std::string>{"Key=value with spaces", "Other=1", "Last=2"}));
    EXPECT_EQ(ini.readSectionValues("Empty"), (std::vector<std::string>{"Open=x"}));
    EXPECT_TRUE(ini.readSectionValues("Unclosed").empty());
}

TEST(INISerializationTest, HugeFilesLoad) {
    std::string text;
    // Comparing each new section with all earlier ones would take about five billion steps, so the
    // load depends on a faster lookup.
    const int sections = 100000;
    for (int i = 0; i < sections; ++i) {
        text += "[Section" + std::to_string(i) + "]\nName=" + std::to_string(i) + "\nEmpty=\n";
    }
    // Two very long lines of 8388608 characters each. The second consists of equals signs only, so
    // it has no name and is dropped.
    text += "[Long]\nValue=" + std::string(8 << 20, 'x') + "\n" + std::string(8 << 20, '=');
    const TMemIniFileEx ini = load(text);
    EXPECT_EQ(ini.readString("Section0", "Name", ""), "0");
    EXPECT_EQ(ini.readString("section99999", "name", ""), "99999");
    EXPECT_EQ(ini.readString("Long", "Value", "").size(), std::size_t{8} << 20);
}

TEST(INISerializationTest, WriterRefusesTextThatLinesCannotCarry) {
    // A value may contain "=", "[" and ";", as a line is split at its first equals sign. Line
    // breaks would end the line early and spaces at the edge would be trimmed on reading. In a
    // name, "=" would move the split, while a leading ";" or "[" would turn the line into a
    // comment or a header. The text with the nul needs its length of 8, or it would end after
    // "nul".
    const struct {
        const char* section;
        const char* ident;
        std::string value;
        bool accepted;
    } cases[] = {
        {"S", "Name", "value = [x] ; y", true},
        {"S", "Name", "two\nlines", false},
        {"S", "Name", "carriage\rreturn", false},
        {"S", "Name", std::string("nul\0byte", 8), false},
        {"S", "Name", " edge", false},
        {"S", "Na=me", "v", false},
        {"S", ";Name", "v", false},
        {"S", "[Name", "v", false},
        {"S", " Name", "v", false},
        {"S", "", "v", false},
        {"", "Name", "v", false},
        {"S\n", "Name", "v", false},
        {" S", "Name", "v", false},
        {"S", "Name", "M\xC3\xBCller", true},
        {"S", "Name", "M\xFCller", false},  // not UTF-8: the file would read back as 1252
        {"S", "N\xE4me", "v", false},
        {"S\xFF", "Name", "v", false},
    };
    for (const auto& c : cases) {
        // A new document for each case, so a section made by an accepted write cannot hide one
        // left by a refused write.
        TMemIniFileEx ini;
        EXPECT_EQ(ini.writeString(c.section, c.ident, c.value), c.accepted)
            << c.section << "/" << c.ident << "/" << c.value;
        // A refused write must leave no empty section behind.
        EXPECT_EQ(ini.sectionExists(c.section), c.accepted);
    }
}

TEST(INISerializationTest, TypedValuesFallBackToTheirDefaults) {
    TINIDeserializer deserializer;
    std::istringstream stream(
        "[O]\n"
        "SerialVersionUID=5\n"
        "Number=-12\nHuge=99999999999\nWord=abc\nSpaced=+3\n"
        "One=1\nTwo=2\nZero=0\nYes=yes\n"
        "Float=1.25\nComma=1,25\n"
        "Hex=0aFf\nOddHex=0aF\nBadHex=0G\n"
        "Quoted=\"\"x\"\"\nTexts= a , \"b,c\" ,\"d\"\"e\",, \"\" \nNoTexts=\n"
        "Keys=K1,\"\"\nBadKeys=K2\n"
        "[K1]\nSerialVersionUID=6\n"
        "[K2]\nSerialVersionUID=x\n");
    ASSERT_TRUE(deserializer.readFromStream(stream));

    // Each entry is read both as a number and as a boolean. Any number other than 0 is true; text
    // that is no plain number gives both defaults, and "+3" and "yes" count as such text.
    const struct {
        const char* ident;
        std::int64_t number;  // default 42
        bool boolean;         // default false
    } numbers[] = {
        {"Number", -12, true},  {"Huge", 99999999999, true},
        {"Word", 42, false},    {"Spaced", 42, false},
        {"One", 1, true},       {"Two", 2, true},
        {"Zero", 0, false},     {"Yes", 42, false},
        {"Missing", 42, false},
    };
    for (const auto& c : numbers) {
        // Both start with a value other than the default, so a call that left its result untouched
        // would be noticed.
        std::int64_t number = 0;
        bool boolean = true;
        // True is returned even when the entry is missing and the default is used, so the result
        // does not tell whether a value was found.
        EXPECT_TRUE(deserializer.deserializeInt64("O", c.ident, number, 42));
        EXPECT_TRUE(deserializer.deserializeBoolean("O", c.ident, boolean, false));
        EXPECT_EQ(number, c.number) << c.ident;
        EXPECT_EQ(boolean, c.boolean) << c.ident;
    }
    std::int32_t integer = 0;
    // 99999999999 exceeds the 32-bit maximum of 2147483647; the default is taken instead of a
    // cut-off number.
    deserializer.deserializeInteger("O", "Huge", integer, 42);
    EXPECT_EQ(integer, 42);

    double number = 0;
    deserializer.deserializeFloat("O", "Float", number, 0.5);
    EXPECT_EQ(number, 1.25);
    // The variable still holds 1.25 from the call before, so 0.5 proves that the default was
    // written. A comma is not accepted as decimal separator, whatever the locale of the writer.
    deserializer.deserializeFloat("O", "Comma", number, 0.5);
    EXPECT_EQ(number, 0.5);

    const std::vector<std::uint8_t> defaultBytes = {9};
    std::vector<std::uint8_t> bytes;
    // Two hex digits make a byte, in either letter case: 0a and Ff give 0A and FF.
    deserializer.deserializeByteArray("O", "Hex", bytes, defaultBytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x0A, 0xFF}));
    // An odd number of digits or one wrong digit discards the whole value; no partial bytes are
    // returned.
    for (const char* ident : {"OddHex", "BadHex", "Missing"}) {
        deserializer.deserializeByteArray("O", ident, bytes, defaultBytes);
        EXPECT_EQ(bytes, defaultBytes) << ident;
    }

    std::string text;
    // Only the outer pair of quotes is removed, so ""x"" keeps the inner pair.
    deserializer.deserializeString("O", "Quoted", text, "default");
    EXPECT_EQ(text, "\"x\"");
    deserializer.deserializeString("Nope", "Quoted", text, "default");
    EXPECT_EQ(text, "default");

    const std::vector<std::string> defaultTexts = {"default"};
    std::vector<std::string> texts;
    // Spaces around an item are trimmed, quotes protect the comma in "b,c", and a doubled quote
    // inside quotes stands for one. Nothing between two commas and a quoted empty text both give
    // an empty item, which makes five.
    deserializer.deserializeStringArray("O", "Texts", texts, defaultTexts);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b,c", "d\"e", "", ""}));
    // An empty value counts as no list, so the default is returned and not an empty array.
    deserializer.deserializeStringArray("O", "NoTexts", texts, defaultTexts);
    EXPECT_EQ(texts, defaultTexts);

    std::vector<std::string> keys;
    // Each key names a section whose SerialVersionUID must equal the number passed, here 6 for K1.
    // The empty key stands for a null object; it has no section to check and keeps its place in
    // the result.
    EXPECT_TRUE(deserializer.deserializeObjectArray("O", "Keys", 6, keys, {}));
    EXPECT_EQ(keys, (std::vector<std::string>{"K1", ""}));
    EXPECT_FALSE(deserializer.deserializeObjectArray("O", "Keys", 7, keys, {}));
    // An unparsable serial version number counts as 0.
    EXPECT_FALSE(deserializer.deserializeObjectArray("O", "BadKeys", 6, keys, {}));
    EXPECT_TRUE(deserializer.deserializeObjectArray("O", "BadKeys", 0, keys, {}));
}

}  // namespace
}  // namespace Quendo::Testing::Serialization
