// The mapper's rules (keys, selection, reading defaults, serial version numbers,
// failures) and the helpers' streams and files, through all three formats where the
// rule does not depend on the format.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "framework/lang/Exceptions.h"
#include "framework/serialization/INIDeserializer.h"
#include "framework/serialization/ObjectSerializationBase.h"
#include "tests/framework/serialization/SerializationTestClasses.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing::Serialization {
namespace {

using System::Utils::Serialization::INIDeserializer::TINIDeserializer;
using System::Utils::Serialization::ObjectSerializationBase::TObjectSerialization;

// Qualified type name that the test of top-level keys expects, with dots between the namespaces.
constexpr const char* CONFIGURATION_KEY = "Quendo.Testing.Serialization.TLoggerConfiguration";

// Builds a new configuration on each call, so tests can compare what they read with a second,
// untouched copy. Each appender has just one of its two possible children, which makes every round
// trip cover a present and an absent child object.
std::shared_ptr<TLoggerConfiguration> sampleConfiguration() {
    auto root = std::make_shared<TLoggerContextConfiguration>();
    root->FContext = "Root";
    root->FLogLevel = TEST_LEVEL_WARN;
    root->FAppenders = {"File"};
    auto program = std::make_shared<TLoggerContextConfiguration>();
    program->FContext = "KuvoOnlineCheck";
    program->FLogLevel = TEST_LEVEL_DEBUG;
    program->FAppenders = {"File", "Rotating"};

    auto file = std::make_shared<TAppenderConfiguration>();
    file->FName = "File";
    file->FAppenderType = eTestAppenderType::APPENDER_FILE;
    file->FFileAppenderConfig = std::make_shared<TFileAppenderConfiguration>();
    // The angle brackets must be escaped in XML, and the blank must survive in all formats.
    file->FFileAppenderConfig->setPath("<TEMP>/Kuvo Logs/kuvo.log");
    file->FFileAppenderConfig->setLogRotation(ROTATION_MONTHLY);

    auto rotating = std::make_shared<TAppenderConfiguration>();
    rotating->FName = "Rotating";
    rotating->FAppenderType = eTestAppenderType::APPENDER_PATH;
    rotating->FPathAppenderConfig = std::make_shared<TPathAppenderConfiguration>();
    rotating->FPathAppenderConfig->setPath("Logs");
    rotating->FPathAppenderConfig->setLogRotation(ROTATION_DAILY);
    rotating->FPathAppenderConfig->FAppendModuleName = true;
    // The texts are chosen to hurt each format: backslashes, a comma within braces, quotation
    // marks, a non-ASCII letter, and blanks at both ends that a trimming reader would lose. The
    // null in the middle must come back at index 1 and not move the last filter forward.
    rotating->FPathAppenderConfig->FModuleNameRegexFilters = {
        std::make_shared<TRegexFilter>(R"(-(?:\d{1,5}_){3}\d{1,5})", ""), nullptr,
        std::make_shared<TRegexFilter>("Käse, \"Brot\"", " übrig ")};

    auto configuration = std::make_shared<TLoggerConfiguration>();
    // The setters take lists, but the configuration keeps its contexts and appenders in maps by
    // name, so two of the same name would collapse into one.
    configuration->setContextConfigurations({root, program});
    configuration->setAppenderConfigurations({file, rotating});
    return configuration;
}

// Compares filters position by position. A failed ASSERT leaves this helper but not its caller, so
// the size check guards the indexing here while the calling test goes on.
void expectSameFilters(const std::vector<std::shared_ptr<TRegexFilter>>& expected,
                       const std::vector<std::shared_ptr<TRegexFilter>>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Both must be null or neither, so after the next line both pointers can be dereferenced.
        ASSERT_EQ(expected[i] == nullptr, actual[i] == nullptr) << "element " << i;
        if (!expected[i]) continue;
        EXPECT_EQ(expected[i]->getRegexPattern(), actual[i]->getRegexPattern());
        EXPECT_EQ(expected[i]->getReplaceString(), actual[i]->getReplaceString());
    }
}

// Looks up each expected name in the map that was read. Equal sizes together with every name being
// found mean that the two maps have the same keys, so no pass in the other direction is needed.
void expectSameConfiguration(const TLoggerConfiguration& expected,
                             const TLoggerConfiguration& actual) {
    ASSERT_EQ(expected.FContextConfigurations.size(), actual.FContextConfigurations.size());
    for (const auto& [name, context] : expected.FContextConfigurations) {
        ASSERT_TRUE(actual.FContextConfigurations.contains(name)) << name;
        const auto& read = *actual.FContextConfigurations.at(name);
        EXPECT_EQ(context->FLogLevel, read.FLogLevel) << name;
        EXPECT_EQ(context->FAppenders, read.FAppenders) << name;
    }
    ASSERT_EQ(expected.FAppenderConfigurations.size(), actual.FAppenderConfigurations.size());
    for (const auto& [name, appender] : expected.FAppenderConfigurations) {
        ASSERT_TRUE(actual.FAppenderConfigurations.contains(name)) << name;
        const auto& read = *actual.FAppenderConfigurations.at(name);
        EXPECT_EQ(appender->FAppenderType, read.FAppenderType) << name;
        // Compares presence before contents: if just one side had the child, the block below would
        // dereference a null pointer or skip the difference.
        ASSERT_EQ(appender->FFileAppenderConfig == nullptr, read.FFileAppenderConfig == nullptr);
        if (appender->FFileAppenderConfig) {
            EXPECT_EQ(appender->FFileAppenderConfig->getPath(),
                      read.FFileAppenderConfig->getPath());
            EXPECT_EQ(appender->FFileAppenderConfig->getLogRotation(),
                      read.FFileAppenderConfig->getLogRotation());
        }
        ASSERT_EQ(appender->FPathAppenderConfig == nullptr, read.FPathAppenderConfig == nullptr);
        if (appender->FPathAppenderConfig) {
            const auto& path = *appender->FPathAppenderConfig;
            const auto& readPath = *read.FPathAppenderConfig;
            EXPECT_EQ(path.getPath(), readPath.getPath());
            EXPECT_EQ(path.getLogRotation(), readPath.getLogRotation());
            EXPECT_EQ(path.FAppendModuleName, readPath.FAppendModuleName);
            expectSameFilters(path.FModuleNameRegexFilters, readPath.FModuleNameRegexFilters);
        }
    }
}

// Fills every property with a value at the edge of its type or awkward in one of the formats, so
// that a conversion which narrows, rounds or trims shows up in the round trip.
std::shared_ptr<TAllKinds> sampleAllKinds() {
    auto o = std::make_shared<TAllKinds>();
    o->FInteger = std::numeric_limits<std::int32_t>::min();
    o->FInt64 = std::numeric_limits<std::int64_t>::max();
    o->FSmall = 255;
    o->FUnsigned = std::numeric_limits<std::uint32_t>::max();
    o->FLetter = ',';
    // The sum is not exactly 0.3 but 0.30000000000000004 when written with 17 significant digits.
    // A writer that used fewer digits would give back a different double.
    o->FDouble = 0.1 + 0.2;
    o->FSingle = -1.5F;
    o->FFlag = true;
    // Holds the characters that carry meaning in an INI line (quotation marks, equals sign,
    // semicolon, brackets, comma) and a blank at each end.
    o->FText = " \"Grüße\", a=b; [c] ";
    o->FLevel = TEST_LEVEL_DEBUG;
    o->FLevels = {TEST_LEVEL_OFF, TEST_LEVEL_ALL};
    // The repeated WARN checks that a list keeps duplicates and order.
    o->FLevelList = {TEST_LEVEL_WARN, TEST_LEVEL_WARN, TEST_LEVEL_DEBUG};
    // An empty first text and one with a comma would change the number of elements if the list
    // were simply joined and split at commas.
    o->FTexts = {"", "plain", "with, comma", "\"quoted\"", " spaced ", "tab\there"};
    o->FWords = {0, 1, 0xABCD, 0xFFFF};
    // The last number has eight different bytes, so a mistake in byte order cannot go unnoticed;
    // 0xABCD does the same for the words above.
    o->FLongs = {std::numeric_limits<std::int64_t>::min(), -1, 0x0102030405060708};
    o->FDoubles = {-0.0, 1e-300, std::numeric_limits<double>::max()};
    // The zero character must not end the data early, and 0xFF is no valid UTF-8, so these cannot
    // be stored as plain text.
    o->FChars = {'a', '\0', '\xFF'};
    o->FChild = std::make_shared<TRegexFilter>("child", "");
    o->FChildren = {nullptr, std::make_shared<TRegexFilter>("x", "y")};
    // The secret, the renamed text and the plain object belong to properties that are skipped or
    // written under another key; EveryPropertyKindRoundTrips checks each of them.
    o->FSecret = "not written";
    o->FRenamed = "renamed";
    o->FPlain = std::make_shared<TPlain>();
    return o;
}

// Floating-point values are compared exactly, without a tolerance, as the text form must give back
// the same bits. FSecret and FPlain are left out because they are not meant to survive; the caller
// checks them. The expected object must have a child, since it is dereferenced without a check.
void expectSameAllKinds(const TAllKinds& expected, const TAllKinds& actual) {
    EXPECT_EQ(expected.FInteger, actual.FInteger);
    EXPECT_EQ(expected.FInt64, actual.FInt64);
    EXPECT_EQ(expected.FSmall, actual.FSmall);
    EXPECT_EQ(expected.FUnsigned, actual.FUnsigned);
    EXPECT_EQ(expected.FLetter, actual.FLetter);
    EXPECT_EQ(expected.FDouble, actual.FDouble);
    EXPECT_EQ(expected.FSingle, actual.FSingle);
    EXPECT_EQ(expected.FFlag, actual.FFlag);
    EXPECT_EQ(expected.FText, actual.FText);
    EXPECT_EQ(expected.FLevel, actual.FLevel);
    EXPECT_EQ(expected.FLevels, actual.FLevels);
    EXPECT_EQ(expected.FLevelList, actual.FLevelList);
    EXPECT_EQ(expected.FTexts, actual.FTexts);
    EXPECT_EQ(expected.FWords, actual.FWords);
    EXPECT_EQ(expected.FLongs, actual.FLongs);
    ASSERT_EQ(expected.FDoubles.size(), actual.FDoubles.size());
    for (std::size_t i = 0; i < expected.FDoubles.size(); ++i) {
        EXPECT_EQ(expected.FDoubles[i], actual.FDoubles[i]);
        // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign.
        EXPECT_EQ(std::signbit(expected.FDoubles[i]), std::signbit(actual.FDoubles[i]));
    }
    EXPECT_EQ(expected.FChars, actual.FChars);
    ASSERT_NE(actual.FChild, nullptr);
    EXPECT_EQ(expected.FChild->getRegexPattern(), actual.FChild->getRegexPattern());
    expectSameFilters(expected.FChildren, actual.FChildren);
    EXPECT_EQ(expected.FRenamed, actual.FRenamed);
}

// Tests of this fixture run once for each format and get theirs from GetParam().
class AllFormatsTest : public ::testing::TestWithParam<eFormat> {};

// The last argument turns the format into the suffix of the test name. GoogleTest requires these
// suffixes to be unique and to consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, AllFormatsTest,
                         ::testing::Values(eFormat::JSON, eFormat::INI, eFormat::XML),
                         [](const ::testing::TestParamInfo<eFormat>& format) {
                             return formatName(format.param);
                         });

TEST_P(AllFormatsTest, LoggerConfigurationShapesRoundTrip) {
    const auto configuration = sampleConfiguration();
    const std::string text = writeAs(GetParam(), configuration);
    // A failed write gives an empty text, so this tells a writer's failure from a reader's.
    ASSERT_FALSE(text.empty());
    const auto read = readAs<TLoggerConfiguration>(GetParam(), text);
    ASSERT_NE(read, nullptr) << text;
    expectSameConfiguration(*configuration, *read);
}

TEST_P(AllFormatsTest, EveryPropertyKindRoundTrips) {
    const auto o = sampleAllKinds();
    const std::string text = writeAs(GetParam(), o);
    ASSERT_FALSE(text.empty());
    // Transient and unserialisable properties are not written; a keyed one is.
    EXPECT_EQ(text.find("Secret"), std::string::npos);
    // The search minds case: the sample contains "plain" and "renamed" as values, and only the
    // capitalised property names must be missing.
    EXPECT_EQ(text.find("Plain"), std::string::npos);
    EXPECT_EQ(text.find("Renamed"), std::string::npos);
    EXPECT_NE(text.find("Alias"), std::string::npos);

    const auto read = readAs<TAllKinds>(GetParam(), text);
    ASSERT_NE(read, nullptr) << text;
    expectSameAllKinds(*o, *read);
    // The reader leaves a skipped property as the constructor set it, here a text that differs
    // from the "not written" of the source object.
    EXPECT_EQ(read->FSecret, "constructor");
    EXPECT_EQ(read->FPlain, nullptr);
}

// A changed serial version number of the top-level object or of an array element
// fails the whole read; of a child object it only leaves that property unchanged.
TEST_P(AllFormatsTest, SerialVersionNumbersMustMatch) {
    const std::string text = writeAs(GetParam(), sampleConfiguration());
    // Replaces every occurrence, so all elements of a type get the new number, not just the first.
    // Going on behind the inserted text keeps the loop from finding its own replacement. The check
    // at the end catches a number that does not occur in the text, with which a test would compare
    // an unchanged document.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        std::size_t position = 0;
        while ((position = changed.find(from, position)) != std::string::npos) {
            changed.replace(position, from.size(), to);
            position += to.size();
        }
        EXPECT_NE(changed, text) << from;
        return changed;
    };
    EXPECT_EQ(readAs<TLoggerConfiguration>(GetParam(), replaced("76211810", "76211811")), nullptr);
    // This is the number of the contexts, which are array elements, so the configuration is lost
    // as a whole.
    EXPECT_EQ(readAs<TLoggerConfiguration>(GetParam(), replaced("12713206", "1")), nullptr);

    const auto withoutFileConfig =
        readAs<TLoggerConfiguration>(GetParam(), replaced("61789009", "61789000"));
    ASSERT_NE(withoutFileConfig, nullptr);
    EXPECT_EQ(withoutFileConfig->FAppenderConfigurations.at("File")->FFileAppenderConfig, nullptr);
    // The path appender has another type and number, so it must still be read.
    EXPECT_NE(withoutFileConfig->FAppenderConfigurations.at("Rotating")->FPathAppenderConfig,
              nullptr);

    // A filter element that does not match fails its path appender, a child object.
    const auto withoutPathConfig =
        readAs<TLoggerConfiguration>(GetParam(), replaced("1412582", "2"));
    ASSERT_NE(withoutPathConfig, nullptr);
    // The failure climbs from the filter to its array and on to the path appender, and stops there
    // because a child object that cannot be read leaves its property null. The appender and the
    // configuration above it survive.
    EXPECT_EQ(withoutPathConfig->FAppenderConfigurations.at("Rotating")->FPathAppenderConfig,
              nullptr);
    EXPECT_NE(withoutPathConfig->FAppenderConfigurations.at("File")->FFileAppenderConfig, nullptr);
}

// The four texts are an empty source, a byte-order mark with nothing after it, plain words and an
// unfinished start of a document. Each must give null in every format, not an object with zero
// values.
TEST_P(AllFormatsTest, GarbageReadsAsNoObject) {
    for (const std::string text : {"", "\xEF\xBB\xBF", "not a document", "{[<"}) {
        EXPECT_EQ(readAs<TLoggerConfiguration>(GetParam(), text), nullptr) << text;
    }
}

// Values missing from the source replace the constructor's values with zero values,
// except enumerations and child objects, which keep them. An unknown enumeration name
// keeps the value too, also in an enumeration array; names are matched without
// regard to case.
TEST(ObjectSerializationTest, MissingValuesReadAsZeroExceptEnumerationsAndChildren) {
    // The document holds nothing but the serial version number, so what is seen below comes from
    // missing members alone.
    const auto empty = TJSONSerialization<TAllKinds>::deserialize(
        R"({"Quendo.Testing.Serialization.TAllKinds":{"SerialVersionUID":-42}})");
    ASSERT_TRUE(empty.isPresent());
    const TAllKinds& o = *empty.get();
    EXPECT_EQ(o.FInteger, 0);
    EXPECT_EQ(o.FText, "");
    EXPECT_EQ(o.FLevel, TEST_LEVEL_WARN);
    EXPECT_TRUE(o.FLevelList.empty());
    ASSERT_NE(o.FChild, nullptr);
    // The child's text proves that the constructor's object was kept and not replaced by an empty
    // one.
    EXPECT_EQ(o.FChild->getRegexPattern(), "preset");

    const auto named = TJSONSerialization<TAllKinds>::deserialize(
        R"({"Quendo.Testing.Serialization.TAllKinds":{"SerialVersionUID":-42,
            "Level":"test_level_debug","LevelList":["TEST_LEVEL_OFF","NOPE"],
            "Secret":"from the file"}})");
    ASSERT_TRUE(named.isPresent());
    EXPECT_EQ(named.get()->FLevel, TEST_LEVEL_DEBUG);
    // One unknown name spoils the list as a whole: the OFF that stands before it does not appear
    // in the result.
    EXPECT_EQ(named.get()->FLevelList, std::vector<eTestLevel>{TEST_LEVEL_ALL});
    // Skipping works for reading as well, so a document cannot set this property even if it names
    // it.
    EXPECT_EQ(named.get()->FSecret, "constructor");

    const auto unknown = TJSONSerialization<TAllKinds>::deserialize(
        R"({"Quendo.Testing.Serialization.TAllKinds":{"SerialVersionUID":-42,"Level":"NOPE"}})");
    ASSERT_TRUE(unknown.isPresent());
    EXPECT_EQ(unknown.get()->FLevel, TEST_LEVEL_WARN);
}

// Values that do not fit the property fail the whole object.
TEST(ObjectSerializationTest, ValuesThatDoNotFitThePropertyFailTheRead) {
    const std::string head =
        R"({"Quendo.Testing.Serialization.TAllKinds":{"SerialVersionUID":-42,)";
    // Each member breaks one limit: 256 is one above the largest value of Small, -1 has no
    // unsigned form, "ab" is two characters for one, and 1e300 is beyond a float, which ends near
    // 3.4e38. An unknown name within Levels fails the read, unlike one in Level or LevelList,
    // which keeps the old value.
    for (const std::string member : {
             R"("Small":256)", R"("Unsigned":-1)", R"("Letter":"ab")", R"("Single":1e300)",
             R"("Levels":"[TEST_LEVEL_ALL,NOPE]")",
             R"("Words":"AQID")",  // three bytes for 16-bit elements
         }) {
        EXPECT_FALSE(TJSONSerialization<TAllKinds>::deserialize(head + member + "}}").isPresent())
            << member;
    }
    // The counterpart with 255 uses the same head and passes, which shows that the failures above
    // are due to the values and not to the way the document is put together.
    EXPECT_TRUE(
        TJSONSerialization<TAllKinds>::deserialize(head + R"("Small":255})" + "}").isPresent());
}

// One property that cannot be written makes the whole result empty; no partial document is
// returned. Each bad value is put right before the next is set, so every check has a single cause.
TEST(ObjectSerializationTest, ValuesWithoutTextFormFailTheWrite) {
    auto o = std::make_shared<TAllKinds>();
    // The cast gives a number for which the enumeration has no name.
    o->FLevel = static_cast<eTestLevel>(9);
    EXPECT_EQ(TJSONSerialization<TAllKinds>::serialize(o), "");
    o->FLevel = TEST_LEVEL_ALL;
    o->FDouble = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TJSONSerialization<TAllKinds>::serialize(o), "");
    // INI lines cannot carry line breaks; JSON and XML can.
    o->FDouble = 0;
    o->FText = "two\nlines";
    EXPECT_EQ(TINISerialization<TAllKinds>::serialize(o), "");
    for (const eFormat format : {eFormat::JSON, eFormat::XML}) {
        const auto read = readAs<TAllKinds>(format, writeAs(format, o));
        ASSERT_NE(read, nullptr) << formatName(format);
        EXPECT_EQ(read->FText, "two\nlines") << formatName(format);
    }
}

// A class local to this file is no public type: its key is its plain name.
class TNode : public ISerializable {
public:
    std::string FName;
    // A node reaches its own type both as a child object and as an array element, so tests can
    // build chains, trees and cycles along either route.
    std::shared_ptr<TNode> FNext;
    std::vector<std::shared_ptr<TNode>> FChildren;
};

// Gives the three properties their keys but no serial version number, which is why the INI texts
// below can leave it out.
void describeSerializable(TSerializableClass<TNode>& c) {
    c.property("Name", &TNode::FName);
    c.property("Next", &TNode::FNext);
    c.property("Children", &TNode::FChildren);
}

TEST(ObjectSerializationTest, TopLevelKeyIsTheQualifiedNameOfPublicTypes) {
    EXPECT_EQ(TSerializableClass<TLoggerConfiguration>::get().getTypeName(), CONFIGURATION_KEY);
    EXPECT_EQ(TSerializableClass<TNode>::get().getTypeName(), "TNode");

    std::int64_t number = 0;
    // The type asked about is the template argument of the method and need not be the type of the
    // class.
    EXPECT_TRUE(TObjectSerialization<TNode>::getSerialVersionUID<TRegexFilter>(number));
    EXPECT_EQ(number, 1412582);
    // A type without a number of its own is reported by false, so the caller can tell it from a
    // type whose number is 0.
    EXPECT_FALSE(TObjectSerialization<TNode>::getSerialVersionUID<TNode>(number));
}

// Twenty linked nodes must pass in each format, so a limit on depth has to lie above that;
// DeeplyNestedSourceFailsTheRead shows for INI that 300 levels are too many.
TEST_P(AllFormatsTest, CyclesAndDeepNestingFailWithoutExhaustingTheStack) {
    auto chain = std::make_shared<TNode>();
    chain->FName = "0";
    auto last = chain;
    for (int i = 1; i < 20; ++i) {
        last->FNext = std::make_shared<TNode>();
        last = last->FNext;
        last->FName = std::to_string(i);
    }
    const auto read = readAs<TNode>(GetParam(), writeAs(GetParam(), chain));
    ASSERT_NE(read, nullptr);
    int length = 0;
    // Names count upwards from "0", so comparing each with its position finds a lost, repeated or
    // exchanged node.
    for (auto node = read; node; node = node->FNext)
        EXPECT_EQ(node->FName, std::to_string(length++));
    EXPECT_EQ(length, 20);

    // Joins the end to the start. A writer that followed the pointers without a limit would not
    // return.
    last->FNext = chain;
    EXPECT_EQ(writeAs(GetParam(), chain), "");
    // Nodes in a ring of shared pointers keep each other alive, so the ring is opened again to let
    // them be freed.
    last->FNext = nullptr;

    auto element = std::make_shared<TNode>();
    // The same through an array: the node is its own only element. Clearing the list afterwards
    // ends the ownership cycle here too.
    element->FChildren = {element};
    EXPECT_EQ(writeAs(GetParam(), element), "");
    element->FChildren.clear();
}

// An INI array may name any section as an element, also the object itself.
TEST(ObjectSerializationTest, ArrayElementsNamingTheirAncestorsFailTheRead) {
    // The top-level section names an inner one as its element, and that one names TNode again.
    // Followed without a check, the two would create objects without end.
    const auto read = TINISerialization<TNode>::deserialize(
        "[TNode]\nName=loop\nChildren=TNode.Children.0\n"
        "[TNode.Children.0]\nName=inner\nChildren=TNode\n");
    EXPECT_FALSE(read.isPresent());
}

// Elements sharing a section would multiply at every level: a few lines naming one
// section a thousand times in three nested arrays would mean a billion objects.
TEST(ObjectSerializationTest, ArrayElementsSharingASectionFailTheRead) {
    // Gives "E,E,...,E" with a thousand names, used for the top-level node and for section E
    // itself.
    std::string many = "E";
    for (int i = 1; i < 1000; ++i) many += ",E";
    EXPECT_FALSE(TINISerialization<TNode>::deserialize("[TNode]\nChildren=" + many +
                                                       "\n[E]\nChildren=" + many + "\n")
                     .isPresent());
    // Just two names and no nesting are enough to be refused. "E" and "e" count as the same
    // section, so a different spelling does not make them two elements.
    EXPECT_FALSE(
        TINISerialization<TNode>::deserialize("[TNode]\nChildren=E,e\n[E]\nName=x\n").isPresent());
    // Two sections of their own are accepted, and the elements come back in the order in which the
    // list names them: F is second and carries "y".
    const auto distinct =
        TINISerialization<TNode>::deserialize("[TNode]\nChildren=E,F\n[E]\nName=x\n[F]\nName=y\n");
    ASSERT_TRUE(distinct.isPresent());
    ASSERT_EQ(distinct.get()->FChildren.size(), 2u);
    EXPECT_EQ(distinct.get()->FChildren[1]->FName, "y");
}

// Writes the sections [TNode], [TNode.Next], [TNode.Next.Next] and so on, 300 in all, each the
// child object of the one before. The whole read fails; the chain is not cut short at the limit,
// although other failures of a child object merely leave its property unchanged.
TEST(ObjectSerializationTest, DeeplyNestedSourceFailsTheRead) {
    std::string key = "TNode";
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "[" + key + "]\n";
        key += ".Next";
    }
    EXPECT_FALSE(TINISerialization<TNode>::deserialize(text).isPresent());
}

class TCaseClash : public ISerializable {
public:
    std::string FA;
    std::string FB;
};

// The attribute replaces the key "b" by "NAME", which equals "Name" when case is ignored. Keys
// must differ in more than case, even for JSON, where member names do mind it.
void describeSerializable(TSerializableClass<TCaseClash>& c) {
    c.property("Name", &TCaseClash::FA);
    c.property("b", &TCaseClash::FB, SerializationAttribute("NAME"));
}

// The clash lies in the description of the class, not in the data: the document read here contains
// neither of the two keys and is refused all the same.
TEST(ObjectSerializationTest, RepeatedKeysFailEveryOperation) {
    EXPECT_EQ(TJSONSerialization<TCaseClash>::serialize(std::make_shared<TCaseClash>()), "");
    EXPECT_FALSE(
        TJSONSerialization<TCaseClash>::deserialize(R"({"TCaseClash":{"SerialVersionUID":0}})")
            .isPresent());
}

// A null object gives false and leaves the stream untouched, while a null serializer is refused by
// an exception in the constructor. The deserializer passed there is valid, so the exception can
// only concern the first argument.
TEST(ObjectSerializationTest, MissingObjectAndMissingFormatAreRefused) {
    auto serialization = TJSONSerialization<TNode>::createSerialization();
    std::ostringstream stream;
    EXPECT_FALSE(serialization.serialize(nullptr, stream));
    EXPECT_EQ(stream.str(), "");
    EXPECT_THROW(TObjectSerialization<TNode>(nullptr, std::make_shared<TINIDeserializer>()),
                 System::EArgumentNilException);
}

TEST_P(AllFormatsTest, StreamIsRewoundForReading) {
    const auto configuration = sampleConfiguration();
    std::stringstream stream;
    ASSERT_TRUE(writeToStreamAs(GetParam(), configuration, stream));
    // After writing, the put position is back at the start, so the same stream can be handed
    // straight to the reader. Anything written to it now would overwrite the document instead of
    // following it.
    EXPECT_EQ(stream.tellp(), 0);
    const auto read = readFromStreamAs<TLoggerConfiguration>(GetParam(), stream);
    ASSERT_NE(read, nullptr);
    expectSameConfiguration(*configuration, *read);
}

// Each test gets a temporary directory of its own, so files of one test do not meet those of
// another.
class FilesTest : public ::testing::Test {
protected:
    // The stream is a temporary that is closed at the end of the statement, so the bytes are in
    // the file when the next call opens it. An existing file is replaced, not extended.
    void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads in binary mode, so a byte-order mark or line end is seen as it is stored. A file that
    // cannot be opened gives an empty text.
    std::string readBytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    TTempDir FDir;
};

TEST_F(FilesTest, FileRoundTripWithAndWithoutByteOrderMark) {
    const std::string path = FDir / "kuvo.logger.cfg.json";
    ASSERT_TRUE(TJSONSerialization<TLoggerConfiguration>::serializeToFile(sampleConfiguration(),
                                                                          path, true));
    const std::string written = readBytes(path);
    // The writer adds no mark of its own. The second pass of the loop puts one in front by hand,
    // as an editor might, and expects the same configuration.
    EXPECT_FALSE(written.starts_with("\xEF\xBB\xBF"));
    for (const std::string& content : {written, "\xEF\xBB\xBF" + written}) {
        writeBytes(path, content);
        const auto read = TJSONSerialization<TLoggerConfiguration>::deserializeFromFile(path);
        ASSERT_TRUE(read.isPresent());
        expectSameConfiguration(*sampleConfiguration(), *read.get());
    }
}

TEST_F(FilesTest, UnreadableOrShortFilesReadAsNoObject) {
    writeBytes(FDir / "short", "{}");
    for (const std::string& path : {FDir / "short", FDir / "missing", FDir.path()}) {
        EXPECT_FALSE(TJSONSerialization<TNode>::deserializeFromFile(path).isPresent()) << path;
    }
}

TEST_F(FilesTest, FailedWritesLeaveTheFileAlone) {
    // A missing directory is an error; it is not created on the way.
    EXPECT_FALSE(TINISerialization<TNode>::serializeToFile(std::make_shared<TNode>(),
                                                           FDir / "missing/node.ini"));
    const std::string path = FDir / "node.ini";
    writeBytes(path, "previous");
    auto unwritable = std::make_shared<TNode>();
    // The line break has no place in an INI line, so this object fails during conversion and not
    // while the file is being written.
    unwritable->FName = "line\nbreak";
    EXPECT_FALSE(TINISerialization<TNode>::serializeToFile(unwritable, path));
    // The old content is still there, which requires the conversion to succeed before the target
    // file is opened for writing or replaced.
    EXPECT_EQ(readBytes(path), "previous");
}

}  // namespace
}  // namespace Quendo::Testing::Serialization
