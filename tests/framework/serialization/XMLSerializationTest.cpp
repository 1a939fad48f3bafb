// The XML pair: document layout, document type definitions, keys that look like
// query syntax, value requests and what the writer refuses.

#include <gtest/gtest.h>

#include <sstream>

#include "framework/serialization/XMLDeserializer.h"
#include "framework/serialization/XMLSerializer.h"
#include "tests/framework/serialization/SerializationTestClasses.h"

namespace Quendo::Testing::Serialization {
namespace {

using System::Utils::Serialization::XMLDeserializer::TXMLDeserializer;
using System::Utils::Serialization::XMLSerializer::TXMLSerializer;

// Pins the exact text. Scalar properties become attributes and the array a nested element, with
// the base class's LogRotation after the class's own attributes. The key of the nested object
// joins the owner's key, the property name and the index, so it ends in ModuleNameRegexFilters.0.
TEST(XMLSerializationTest, LayoutOfObjectsAttributesAndArrays) {
    auto path = std::make_shared<TPathAppenderConfiguration>();
    // The ampersand and the opening bracket must come out as entity references; the closing
    // bracket stays as it is, since XML allows it in an attribute value.
    path->setPath("Logs & <more>");
    path->setLogRotation(ROTATION_DAILY);
    path->FAppendModuleName = true;
    path->FModuleNameRegexFilters = {std::make_shared<TRegexFilter>("a,b", ""), nullptr};
    EXPECT_EQ(TXMLSerialization<TPathAppenderConfiguration>::serialize(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ObjectSerialization>\n"
              "\t<Object ObjectKey=\"Quendo.Testing.Serialization.TPathAppenderConfiguration\" "
              "SerialVersionUID=\"8851388\" LogPath=\"Logs &amp; &lt;more>\" "
              "AppendModuleName=\"true\" LogRotation=\"ROTATION_DAILY\">\n"
              "\t\t<ModuleNameRegexFilters>\n"
              "\t\t\t<Element Index=\"0\">\n"
              "\t\t\t\t<Object ObjectKey=\"Quendo.Testing.Serialization.TPathAppenderConfiguration."
              "ModuleNameRegexFilters.0\" SerialVersionUID=\"1412582\" RegexPattern=\"a,b\" "
              "ReplaceString=\"\" />\n"
              "\t\t\t</Element>\n"
              "\t\t\t<Element Index=\"1\" />\n"
              "\t\t</ModuleNameRegexFilters>\n"
              "\t</Object>\n"
              "</ObjectSerialization>\n");
}

// Entities declared by a document type definition are neither expanded nor fetched:
// references to them stay as written.
TEST(XMLSerializationTest, DocumentTypeDefinitionsAreSkippedNotExpanded) {
    // Each entity from lol2 on is ten references to the one before it: lol2 stands for 10 copies
    // of lol, lol3 for 100 and lol9 for 10^8, which would be 300 million characters if expanded.
    std::string lols = "<!ENTITY lol \"lol\">\n";
    for (int i = 2; i <= 9; ++i) {
        lols += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            lols += i == 2 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        lols += "\">\n";
    }
    const auto read = TXMLSerialization<TRegexFilter>::deserialize(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE ObjectSerialization [\n"
        "<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n"
        "<!ENTITY key \"Quendo.Testing.Serialization.TRegexFilter\">\n" +
        lols +
        "]>\n"
        "<ObjectSerialization>\n"
        "<Object ObjectKey=\"Quendo.Testing.Serialization.TRegexFilter\" "
        "SerialVersionUID=\"1412582\" RegexPattern=\"&secret;\" ReplaceString=\"&lol9;&amp;\"/>\n"
        "</ObjectSerialization>\n");
    ASSERT_TRUE(read.isPresent());
    EXPECT_EQ(read.get()->getRegexPattern(), "&secret;");
    // The predefined reference for the ampersand is still resolved while the declared one next to
    // it stays as written, so the two kinds are told apart within one value.
    EXPECT_EQ(read.get()->getReplaceString(), "&lol9;&");

    // Here a declared entity serves as the object key. It stays literal text, which does not equal
    // the class name, so no object is found although the serial version number matches.
    EXPECT_FALSE(TXMLSerialization<TRegexFilter>::deserialize(
                     "<!DOCTYPE x [<!ENTITY key \"Quendo.Testing.Serialization.TRegexFilter\">]>"
                     "<ObjectSerialization><Object ObjectKey=\"&key;\" "
                     "SerialVersionUID=\"1412582\"/></ObjectSerialization>")
                     .isPresent());
}

TEST(XMLSerializationTest, ReaderRefusesMalformedDocumentsAndRepeatedKeys) {
    // The third case repeats the key A at another depth: keys have to be unique across the whole
    // document, not just among siblings. A root element without objects is accepted.
    const struct {
        const char* document;
        bool accepted;
    } cases[] = {
        {"<ObjectSerialization/>", true},
        {"<ObjectSerialization><Object ObjectKey=\"A\"/><Object ObjectKey=\"B\"/>"
         "</ObjectSerialization>",
         true},
        {"<ObjectSerialization><Object ObjectKey=\"A\"><Object ObjectKey=\"A\"/></Object>"
         "</ObjectSerialization>",
         false},
        {"<ObjectSerialization><Object ObjectKey=\"A\"></ObjectSerialization>", false},
        {"", false},
        // Control characters XML forbids, raw or as references, in values and texts;
        // the writer could not write them back.
        {"<ObjectSerialization><Object ObjectKey=\"A\" P=\"a\x10\"/></ObjectSerialization>", false},
        {"<ObjectSerialization><Object ObjectKey=\"A\" P=\"a&#16;\"/></ObjectSerialization>",
         false},
        {"<ObjectSerialization><Object ObjectKey=\"A\"><T><Element Index=\"0\">&#1;</Element>"
         "</T></Object></ObjectSerialization>",
         false},
    };
    for (const auto& c : cases) {
        TXMLDeserializer deserializer;
        std::istringstream stream(c.document);
        EXPECT_EQ(deserializer.readFromStream(stream), c.accepted) << c.document;
    }
}

class XMLValuesTest : public ::testing::Test {
protected:
    // Line breaks and tabs are given as character references because XML normalises raw ones: in
    // an attribute they turn into spaces, and a raw CR LF in a text becomes a single LF.
    void SetUp() override {
        std::istringstream stream(
            "<ObjectSerialization>"
            "<Object ObjectKey=\"O\" SerialVersionUID=\"5\" Number=\"-12\" Word=\"abc\" "
            "Spaced=\" 12\" True=\"True\" One=\"1\" Zero=\"0\" Yes=\"yes\" Float=\"1.25\" "
            "Text=\"a&#10;b&#13;&#9;c\">"
            "<Texts><Element Index=\"0\"> </Element><Element Index=\"1\"/>"
            "<Element Index=\"2\">x&#13;&#10;y</Element></Texts>"
            "<Bytes><Element Index=\"0\">0</Element><Element Index=\"1\">255</Element></Bytes>"
            "<BadBytes><Element Index=\"0\">256</Element></BadBytes>"
            "<Objects><Element Index=\"0\"><Object ObjectKey=\"x' or '1'='1\" "
            "SerialVersionUID=\"6\"/></Element><Element Index=\"1\"/></Objects>"
            "<WrongObjects><Element Index=\"0\"><Object ObjectKey=\"W\"/></Element>"
            "</WrongObjects>"
            "</Object>"
            "<Object ObjectKey=\"NoUID\"/><Object ObjectKey=\"TextUID\" SerialVersionUID=\"x\"/>"
            "</ObjectSerialization>");
        ASSERT_TRUE(FDeserializer.readFromStream(stream));
    }

    TXMLDeserializer FDeserializer;
};

// A missing or unreadable value is not an error: the call returns true and delivers the default.
// The leading space in Spaced is enough to make it unreadable as a number, while One is valid both
// ways, as 1 and as true.
TEST_F(XMLValuesTest, ScalarRequestsFallBackToTheirDefaults) {
    const struct {
        const char* attribute;
        std::int64_t number;  // default 42
        bool boolean;         // default false
    } cases[] = {
        {"Number", -12, false}, {"Word", 42, false}, {"Spaced", 42, false}, {"True", 42, true},
        {"One", 1, true},       {"Zero", 0, false},  {"Yes", 42, false},    {"Missing", 42, false},
    };
    for (const auto& c : cases) {
        // Both start with values other than the defaults 42 and false, so a call that left its
        // output untouched would be noticed.
        std::int64_t number = 0;
        bool boolean = true;
        EXPECT_TRUE(FDeserializer.deserializeInt64("O", c.attribute, number, 42));
        EXPECT_TRUE(FDeserializer.deserializeBoolean("O", c.attribute, boolean, false));
        EXPECT_EQ(number, c.number) << c.attribute;
        EXPECT_EQ(boolean, c.boolean) << c.attribute;
    }
    double number = 0;
    FDeserializer.deserializeFloat("O", "Float", number, 0.5);
    EXPECT_EQ(number, 1.25);
    std::string text;
    FDeserializer.deserializeString("O", "Text", text, "default");
    EXPECT_EQ(text, "a\nb\r\tc");
    FDeserializer.deserializeString("Nope", "Text", text, "default");
    EXPECT_EQ(text, "default");
}

TEST_F(XMLValuesTest, ArrayRequests) {
    std::vector<std::string> texts;
    EXPECT_TRUE(FDeserializer.deserializeStringArray("O", "Texts", texts, {"default"}));
    EXPECT_EQ(texts, (std::vector<std::string>{" ", "", "x\r\ny"}));
    EXPECT_TRUE(FDeserializer.deserializeStringArray("O", "Missing", texts, {"default"}));
    EXPECT_EQ(texts, std::vector<std::string>{"default"});

    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(FDeserializer.deserializeByteArray("O", "Bytes", bytes, {}));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 255}));
    // 256 does not fit into a byte. Unlike a scalar request, which falls back to its default, an
    // array with such an element makes the call fail.
    EXPECT_FALSE(FDeserializer.deserializeByteArray("O", "BadBytes", bytes, {}));

    std::vector<std::string> keys;
    EXPECT_TRUE(FDeserializer.deserializeObjectArray("O", "Objects", 6, keys, {}));
    // The Element without an object yields an empty key, the counterpart of the null element in
    // the layout test.
    EXPECT_EQ(keys, (std::vector<std::string>{"x' or '1'='1", ""}));
    EXPECT_FALSE(FDeserializer.deserializeObjectArray("O", "Objects", 7, keys, {}));
    EXPECT_FALSE(FDeserializer.deserializeObjectArray("O", "WrongObjects", 6, keys, {}));
}

// Keys are compared as texts: one that reads like query syntax finds only itself.
TEST_F(XMLValuesTest, ObjectsAreFoundByKeyWithTheirSerialVersionNumber) {
    EXPECT_TRUE(FDeserializer.deserializeObject("O", 5));
    EXPECT_FALSE(FDeserializer.deserializeObject("O", 6));
    EXPECT_TRUE(FDeserializer.deserializeObject("x' or '1'='1", 6));
    // The number 5 is that of O, the first object, so a key evaluated as an always-true condition
    // would find O and succeed.
    EXPECT_FALSE(FDeserializer.deserializeObject("y' or '1'='1", 5));
    // A missing number counts as 0, but one that is present and unreadable, as in TextUID, does
    // not match 0.
    EXPECT_TRUE(FDeserializer.deserializeObject("NoUID", 0));
    EXPECT_FALSE(FDeserializer.deserializeObject("TextUID", 0));
}

// The calls share one serializer, so their order matters: the first fails since R does not exist
// yet, and later ones depend on the names already used on R.
TEST(XMLSerializationTest, WriterRefusesWhatXmlCannotCarry) {
    TXMLSerializer serializer;
    EXPECT_FALSE(serializer.serializeInteger("R", "Value", 1));
    ASSERT_TRUE(serializer.serializeObject("R", 1));
    EXPECT_FALSE(serializer.serializeObject("R", 1));
    EXPECT_FALSE(serializer.serializeObject("R", "R", 1));
    // The first four are not valid XML names; the last two are attributes that the writer itself
    // puts on an object element.
    for (const char* key : {"1st", "with space", "", "a<b", "SerialVersionUID", "ObjectKey"}) {
        EXPECT_FALSE(serializer.serializeString("R", key, "v")) << key;
    }
    // Tab and line feed are control characters that XML permits; the bell and NUL below are not.
    EXPECT_TRUE(serializer.serializeString("R", "Name", "tab\tand\nline"));
    EXPECT_FALSE(serializer.serializeString("R", "Name", "again"));
    EXPECT_FALSE(serializer.serializeString("R", "Bell", "\a"));
    // The length is passed because a string built from the literal alone would end at the NUL and
    // hold just the letter a.
    EXPECT_FALSE(serializer.serializeString("R", "Nul", std::string("a\0b", 3)));
    EXPECT_FALSE(serializer.serializeStringArray("R", "Texts", {"ok", "\x01"}));
    // Object is the element name used for objects themselves, so an array may not take it.
    EXPECT_FALSE(serializer.serializeStringArray("R", "Object", {"ok"}));
    EXPECT_FALSE(serializer.serializeObjectArray("R", "Items", {"R.Items.0", "R.Items.0"}, 1));
    // Items is a valid name and 1 a valid byte, so this refusal stems from the preceding call on
    // the same name, although that call was refused too.
    EXPECT_FALSE(serializer.serializeByteArray("R", "Items", {1}));
}

}  // namespace
}  // namespace Quendo::Testing::Serialization
