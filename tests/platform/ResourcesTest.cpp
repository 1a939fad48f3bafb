// The resource registry: the embedded documents and test replacements.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/Resources.h"

namespace {

using Quendo::Platform::findResource;
using Quendo::Platform::TResourceTable;
using Quendo::Platform::TScopedResourceRegistry;

// Reads a file of the source tree in binary mode, so that line ends stay as they are. A file that
// cannot be opened gives an empty string.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(KUVO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(ResourcesTest, EmbedsTheFilterDocumentByteForByte) {
    const auto resource = findResource("KOLFILTER_JSON_FILE");
    ASSERT_TRUE(resource.has_value());
    const std::string source = sourceFile("resources/kolfilter.json");
    // Without this check a source file that was not found would equal an empty resource.
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(*resource, source);
}

TEST(ResourcesTest, NamesCompareExactly) {
    EXPECT_FALSE(findResource("kolfilter_json_file").has_value());
    EXPECT_FALSE(findResource("KOLFILTER").has_value());
    EXPECT_FALSE(findResource("").has_value());
}

TEST(ResourcesTest, ScopedReplacementsNestAndRestore) {
    {
        // The empty table stands in for the embedded one completely: a name it lacks is not looked
        // up in the registry behind it.
        TScopedResourceRegistry missing(std::make_shared<TResourceTable>());
        EXPECT_FALSE(findResource("KOLFILTER_JSON_FILE").has_value());
        {
            TScopedResourceRegistry other(std::make_shared<TResourceTable>(
                std::map<std::string, std::string, std::less<>>{{"KOLFILTER_JSON_FILE", "{}"}}));
            EXPECT_EQ(findResource("KOLFILTER_JSON_FILE"), "{}");
        }
        // The end of the inner scope brings back the empty table, not the embedded documents;
        // those return only when the outer scope ends as well.
        EXPECT_FALSE(findResource("KOLFILTER_JSON_FILE").has_value());
    }
    EXPECT_EQ(findResource("KOLFILTER_JSON_FILE"), sourceFile("resources/kolfilter.json"));
}

TEST(ResourcesTest, NullReplacementIsRefused) {
    // The refusal must leave the registry untouched, which the lookup after it confirms.
    EXPECT_THROW(TScopedResourceRegistry(nullptr), std::invalid_argument);
    EXPECT_TRUE(findResource("KOLFILTER_JSON_FILE").has_value());
}

}  // namespace
