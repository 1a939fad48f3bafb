// The JSON pair: document layout, what the reader refuses, and how each value
// request answers for every kind of JSON value.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "framework/serialization/JSONFastObjectDeserializer.h"
#include "framework/serialization/JSONFastObjectSerializer.h"
#include "tests/framework/serialization/SerializationTestClasses.h"

namespace Quendo::Testing::Serialization {
namespace {

using System::Utils::Serialization::JSONFastObjectDeserializer::TJSONFastObjectDeserializer;
using System::Utils::Serialization::JSONFastObjectSerializer::TJSONFastObjectSerializer;

// Builds the path appender that the layout and the indentation test share. The comma in the
// pattern must not be taken for a list separator, and the null second filter makes the array hold
// an absent element, which the writer puts down as {}.
std::shared_ptr<TPathAppenderConfiguration> pathAppender() {
    auto path = std::make_shared<TPathAppenderConfiguration>();
    path->setPath("Logs");
    path->setLogRotation(ROTATION_DAILY);
    path->FAppendModuleName = true;
    path->FModuleNameRegexFilters = {std::make_shared<TRegexFilter>("a,b", ""), nullptr};
    return path;
}

// Child objects are members named by their full key; a derived class's own
// properties come before its base's.
TEST(JSONSerializationTest, LayoutOfObjectsArraysAndChildren) {
    auto appender = std::make_shared<TAppenderConfiguration>();
    appender->FName = "Rotating";
    appender->FAppenderType = eTestAppenderType::APPENDER_PATH;
    // The file appender child stays null. The expected text has no FileAppenderConfig member at
    // all, so an absent child is left out, while an absent array element keeps its place as {}.
    appender->FPathAppenderConfig = pathAppender();
    auto configuration = std::make_shared<TLoggerConfiguration>();
    configuration->setAppenderConfigurations({appender});

    // Each array element is an object with one member, whose name is the element's full key:
    // parent key, property name, index. The keys grow with depth, so the filter's key contains the
    // whole path from the configuration down. LogRotation stands after ModuleNameRegexFilters
    // because it comes from the base class. The adjacent raw literals join without a gap, so a key
    // may be split between two of them.
    EXPECT_EQ(
        TJSONSerialization<TLoggerConfiguration>::serialize(configuration),
        R"({"Quendo.Testing.Serialization.TLoggerConfiguration":{"SerialVersionUID":76211810,)"
        R"("ContextConfigurations":[],"AppenderConfigurations":[)"
        R"({"Quendo.Testing.Serialization.TLoggerConfiguration.AppenderConfigurations.0":)"
        R"({"SerialVersionUID":548339,"Name":"Rotating","AppenderType":"APPENDER_PATH",)"
        R"("Quendo.Testing.Serialization.TLoggerConfiguration.AppenderConfigurations.0.)"
        R"(PathAppenderConfig":{"SerialVersionUID":8851388,"LogPath":"Logs",)"
        R"("AppendModuleName":true,"ModuleNameRegexFilters":[)"
        R"({"Quendo.Testing.Serialization.TLoggerConfiguration.AppenderConfigurations.0.)"
        R"(PathAppenderConfig.ModuleNameRegexFilters.0":{"SerialVersionUID":1412582,)"
        R"("RegexPattern":"a,b","ReplaceString":""}},{}],"LogRotation":"ROTATION_DAILY"}}}]}})");
}

TEST(JSONSerializationTest, FormatFlagIndentsTheDocument) {
    const std::string compact =
        TJSONSerialization<TPathAppenderConfiguration>::serialize(pathAppender());
    const std::string indented =
        TJSONSerialization<TPathAppenderConfiguration>::serialize(pathAppender(), true);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // The number sits two levels deep, inside the top-level braces and the object's own, so four
    // spaces mean two per level. The comma and line break at the end also require another member
    // to follow on its own line.
    EXPECT_NE(indented.find("\n    \"SerialVersionUID\": 8851388,\n"), std::string::npos);
    // Comparing the parsed forms ignores white space, so the flag may change the look of the
    // document but none of its values.
    EXPECT_EQ(nlohmann::json::parse(compact), nlohmann::json::parse(indented));
}

// A hand-written file: element member names are any unique texts, a nested appender
// is named after its element, a byte-order mark is skipped, level names ignore case.
TEST(JSONSerializationTest, ReadsAHandWrittenConfiguration) {
    // The mark is a literal of its own, because the escapes would not be interpreted inside the
    // raw literal.
    const auto read = TJSONSerialization<TLoggerConfiguration>::deserialize(
        "\xEF\xBB\xBF"
        R"({
          "Quendo.Testing.Serialization.TLoggerConfiguration": {
            "SerialVersionUID": 76211810,
            "ContextConfigurations": [
              {"first": {"SerialVersionUID": 12713206, "Context": "Root",
                         "LogLevel": "test_level_debug", "Appenders": ["Datei"]}},
              {"second": {"SerialVersionUID": 12713206, "Context": "Root", "Appenders": []}}
            ],
            "AppenderConfigurations": [
              {"third": {"SerialVersionUID": 548339, "Name": "Datei",
                         "AppenderType": "APPENDER_FILE",
                         "third.FileAppenderConfig": {"SerialVersionUID": 61789009,
                                                      "FilePath": "kuvo.log"}}}
            ]
          }
        })");
    // A failed ASSERT leaves the test here, before the empty result is dereferenced.
    ASSERT_TRUE(read.isPresent());
    const auto& configuration = *read.get();
    // The later context of the same name replaces the earlier one.
    ASSERT_EQ(configuration.FContextConfigurations.size(), 1U);
    // The second context has no LogLevel and the first one asks for debug, so OFF shows that
    // nothing of the first entry was merged into its replacement.
    EXPECT_EQ(configuration.FContextConfigurations.at("Root")->FLogLevel, TEST_LEVEL_OFF);
    const auto& appender = *configuration.FAppenderConfigurations.at("Datei");
    // The child was found under "third.FileAppenderConfig": the element's own name, a dot and the
    // property name. Under any other prefix the pointer would stay null.
    ASSERT_NE(appender.FFileAppenderConfig, nullptr);
    EXPECT_EQ(appender.FFileAppenderConfig->getPath(), "kuvo.log");
}

// Objects are looked up by key alone, wherever they stand, so a key may name one object in the
// whole document. That is why "a" inside "b" is refused beside a top-level "a", and "k" in two
// elements of one array. A repeated member within one object is refused even for plain numbers.
// The last case ends a string after the first byte of a two-byte UTF-8 sequence.
TEST(JSONSerializationTest, ReaderRefusesMalformedDocuments) {
    const struct {
        const char* document;
        bool accepted;
    } cases[] = {
        {"{}", true},
        {R"({"a":{"x":1},"b":[{"c":{}},[{"c":{}}]]})", true},  // arrays in arrays are not walked
        {"[1,2]", false},
        {R"("text")", false},
        {R"({"a":{})", false},
        {R"({"a":1,"a":2})", false},
        {R"({"a":{},"b":{"a":{}}})", false},
        {R"({"x":[{"k":{}},{"k":{}}]})", false},
        {"{\"a\":\"\xC3\"}", false},
    };
    for (const auto& c : cases) {
        // A new deserializer for each case keeps the keys of one document from clashing with those
        // of the next.
        TJSONFastObjectDeserializer deserializer;
        std::istringstream stream(c.document);
        EXPECT_EQ(deserializer.readFromStream(stream), c.accepted) << c.document;
    }
}

// Deep documents are parsed and indexed without recursion.
TEST(JSONSerializationTest, DeeplyNestedDocumentsDoNotExhaustTheStack) {
    std::string document;
    const int depth = 200000;
    // Opens {"k0":{"k1": and so on up to k199999. The number in each name keeps the keys unique,
    // without which the reader would refuse the document for repetition and not show how it copes
    // with depth.
    for (int i = 0; i < depth; ++i) document += "{\"k" + std::to_string(i) + "\":";
    document += "{}" + std::string(depth, '}');
    TJSONFastObjectDeserializer deserializer;
    std::istringstream stream(document);
    EXPECT_TRUE(deserializer.readFromStream(stream));
    // Finding the innermost object shows that the index reached the bottom. It has no
    // SerialVersionUID, which counts as 0.
    EXPECT_TRUE(deserializer.deserializeObject("k199999", 0));
}

// Parses one document anew for each test. "O" holds a member for every kind of value the requests
// must tell apart; the two objects beside it differ in how they lack a usable serial version
// number.
class JSONValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::istringstream stream(R"({"O":{"SerialVersionUID":5,
            "int":-5,"int32max":2147483647,"big":3000000000,"u32":4294967295,
            "min64":-9223372036854775808,"u64":18446744073709551615,
            "float":12.9,"negfloat":-12.9,"vast":1e300,"digits":"123","text":"abc",
            "true":true,"null":null,"strs":["a","b"],"mixed":["a",1],"b64":"AQID",
            "badb64":"AQI*","unpadded":"AQI",
            "absent":[{}],"elements":[{"E1":{"SerialVersionUID":6}},{}],
            "wronguid":[{"E3":{}}],"notobject":[1],"twomembers":[{"E4":{},"E5":{}}],
            "unmapped":[{"E2":1}]},
          "NoUID":{},"TextUID":{"SerialVersionUID":"5"}})");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no request runs against
        // a document that was not read.
        ASSERT_TRUE(FDeserializer.readFromStream(stream));
    }

    TJSONFastObjectDeserializer FDeserializer;
};

// Each row lists what the five requests return for one member; a default in a column means that
// the value is of the wrong kind or out of range for that request. Fractions show the difference
// between the integer requests: for 12.9 the 32-bit one gives its default 42, the 64-bit one cuts
// towards zero to 12, and -12.9 becomes -12. The text "123" is not converted to a number.
TEST_F(JSONValuesTest, ScalarRequestsTakeOnlyTheirOwnKind) {
    const struct {
        const char* member;
        std::int32_t integer;  // default 42
        std::int64_t int64;    // default 42
        double number;         // default 0.5
        const char* text;      // default "default"
        bool boolean;          // default false
    } cases[] = {
        {"int", -5, -5, -5.0, "default", false},
        {"int32max", 2147483647, 2147483647, 2147483647.0, "default", false},
        {"big", 42, 3000000000, 3000000000.0, "default", false},
        {"u32", 42, 4294967295, 4294967295.0, "default", false},
        {"min64", 42, std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0, "default",
         false},
        {"u64", 42, 42, 18446744073709551615.0, "default", false},
        {"float", 42, 12, 12.9, "default", false},
        {"negfloat", 42, -12, -12.9, "default", false},
        {"vast", 42, 42, 1e300, "default", false},
        {"digits", 42, 42, 0.5, "123", false},
        {"text", 42, 42, 0.5, "abc", false},
        {"true", 42, 42, 0.5, "default", true},
        {"null", 42, 42, 0.5, "default", false},
        {"missing", 42, 42, 0.5, "default", false},
    };
    for (const auto& c : cases) {
        // The start values differ from the expected ones, so an output that was not written is
        // noticed. The flag starts as true because false is expected in every row but "true".
        std::int32_t integer = 0;
        std::int64_t int64 = 0;
        double number = 0;
        std::string text;
        bool boolean = true;
        // All five calls return true even where the default is used: a missing member or one of
        // another kind is no error for a scalar.
        EXPECT_TRUE(FDeserializer.deserializeInteger("O", c.member, integer, 42));
        EXPECT_TRUE(FDeserializer.deserializeInt64("O", c.member, int64, 42));
        EXPECT_TRUE(FDeserializer.deserializeFloat("O", c.member, number, 0.5));
        EXPECT_TRUE(FDeserializer.deserializeString("O", c.member, text, "default"));
        EXPECT_TRUE(FDeserializer.deserializeBoolean("O", c.member, boolean, false));
        EXPECT_EQ(integer, c.integer) << c.member;
        EXPECT_EQ(int64, c.int64) << c.member;
        EXPECT_EQ(number, c.number) << c.member;
        EXPECT_EQ(text, c.text) << c.member;
        EXPECT_EQ(boolean, c.boolean) << c.member;
    }

    // An object that is not in the document gives zero values, not the defaults.
    std::int32_t integer = 1;
    // Both outputs start with something other than zero values, so the checks below prove that the
    // calls overwrite them.
    std::string text = "x";
    EXPECT_TRUE(FDeserializer.deserializeInteger("Nope", "int", integer, 42));
    EXPECT_TRUE(FDeserializer.deserializeString("Nope", "text", text, "default"));
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(text, "");
}

// Array requests know three outcomes. A member that is missing or of another kind gives the
// default and true; a well-formed one gives its contents and true; one of the right kind with bad
// contents gives false. So "text" falls back to the default, while "mixed" fails for its one
// number.
TEST_F(JSONValuesTest, ArrayRequests) {
    const std::vector<std::string> defaultTexts = {"default"};
    const struct {
        const char* member;
        bool result;
        std::vector<std::string> texts;
    } textCases[] = {
        {"strs", true, {"a", "b"}},
        {"mixed", false, {}},
        {"text", true, defaultTexts},
        {"missing", true, defaultTexts},
    };
    for (const auto& c : textCases) {
        std::vector<std::string> texts;
        EXPECT_EQ(FDeserializer.deserializeStringArray("O", c.member, texts, defaultTexts),
                  c.result)
            << c.member;
        // After a failure the output is left unchecked, so callers cannot rely on what it holds
        // then.
        if (c.result) {
            EXPECT_EQ(texts, c.texts) << c.member;
        }
    }

    const std::vector<std::uint8_t> defaultBytes = {9};
    // Four Base64 characters stand for three bytes. "AQI*" has a character outside the alphabet,
    // and "AQI" lacks the padding to a multiple of four; both fail instead of giving part of the
    // bytes. A number is no Base64 text at all, hence the default.
    const struct {
        const char* member;
        bool result;
        std::vector<std::uint8_t> bytes;
    } byteCases[] = {
        {"b64", true, {1, 2, 3}},    {"badb64", false, {}},           {"unpadded", false, {}},
        {"int", true, defaultBytes}, {"missing", true, defaultBytes},
    };
    for (const auto& c : byteCases) {
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(FDeserializer.deserializeByteArray("O", c.member, bytes, defaultBytes), c.result)
            << c.member;
        if (c.result) {
            EXPECT_EQ(bytes, c.bytes) << c.member;
        }
    }

    const std::vector<std::string> defaultKeys = {"default"};
    // An element must be {} or an object with exactly one member that is itself an object with the
    // requested number, here 6. The result lists the member names, with an empty key for {}, so
    // positions are kept. E3 has no number and counts as 0, which is not 6.
    const struct {
        const char* member;
        bool result;
        std::vector<std::string> keys;
    } objectCases[] = {
        {"absent", true, {""}},      {"elements", true, {"E1", ""}}, {"wronguid", false, {}},
        {"notobject", false, {}},    {"twomembers", false, {}},      {"unmapped", false, {}},
        {"text", true, defaultKeys},
    };
    for (const auto& c : objectCases) {
        std::vector<std::string> keys;
        EXPECT_EQ(FDeserializer.deserializeObjectArray("O", c.member, 6, keys, defaultKeys),
                  c.result)
            << c.member;
        if (c.result) {
            EXPECT_EQ(keys, c.keys) << c.member;
        }
    }
}

TEST_F(JSONValuesTest, ObjectsAreFoundByKeyWithTheirSerialVersionNumber) {
    EXPECT_TRUE(FDeserializer.deserializeObject("O", 5));
    // The parent's key plays no part in the lookup, since keys are unique in the document.
    EXPECT_TRUE(FDeserializer.deserializeObject("any parent", "O", 5));
    EXPECT_FALSE(FDeserializer.deserializeObject("O", 6));
    EXPECT_TRUE(FDeserializer.deserializeObject("NoUID", 0));
    // The number must be a JSON number: the text "5" does not match 5. A missing number is
    // different and matches 0, as the line above shows, but a missing object matches nothing.
    EXPECT_FALSE(FDeserializer.deserializeObject("TextUID", 5));
    EXPECT_FALSE(FDeserializer.deserializeObject("Nope", 0));
}

// Values can be placed only in an object that has been opened, so the first two calls fail until
// "R" exists. After that each key and each member name may be used once.
TEST(JSONSerializationTest, WriterRefusesWhatItCannotPlace) {
    TJSONFastObjectSerializer serializer;
    EXPECT_FALSE(serializer.serializeInteger("R", "value", 1));
    EXPECT_FALSE(serializer.serializeObject("R", "R.child", 1));
    ASSERT_TRUE(serializer.serializeObject("R", 1));
    EXPECT_FALSE(serializer.serializeObject("R", 2));
    EXPECT_TRUE(serializer.serializeInteger("R", "value", 1));
    EXPECT_FALSE(serializer.serializeString("R", "value", "again"));
    // serializeObject has already written this member, so the name is taken like any other.
    EXPECT_FALSE(serializer.serializeInt64("R", "SerialVersionUID", 7));
    // JSON has no notation for NaN or infinity, so such numbers are refused when they are added
    // and not when the document is written.
    EXPECT_FALSE(serializer.serializeFloat("R", "nan", std::nan("")));
    EXPECT_FALSE(serializer.serializeFloat("R", "inf", HUGE_VAL));
    EXPECT_FALSE(serializer.serializeObjectArray("R", "array", {"R.array.0", "R.array.0"}, 1));
    // An element key must also be new to the document, and "R" is the open object itself.
    EXPECT_FALSE(serializer.serializeObjectArray("R", "array2", {"R"}, 1));

    std::ostringstream valid;
    EXPECT_TRUE(serializer.writeToStream(valid));
    // Of all the refused calls nothing remains, not even an empty "array" member, so a caller can
    // go on after a refusal.
    EXPECT_EQ(valid.str(), R"({"R":{"SerialVersionUID":1,"value":1}})");

    // The byte C3 needs a continuation byte and "(" is none. The text is accepted here; the bad
    // UTF-8 comes to light when the document is written, so the result of writeToStream must be
    // checked too.
    ASSERT_TRUE(serializer.serializeString("R", "text", "\xC3("));
    std::ostringstream invalid;
    EXPECT_FALSE(serializer.writeToStream(invalid));

    // After the reset "R" is unknown again: values for it are refused, and it can be opened a
    // second time.
    serializer.reset();
    EXPECT_FALSE(serializer.serializeInteger("R", "value", 1));
    EXPECT_TRUE(serializer.serializeObject("R", 1));
}

}  // namespace
}  // namespace Quendo::Testing::Serialization
