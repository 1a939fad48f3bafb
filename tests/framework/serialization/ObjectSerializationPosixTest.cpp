// Reading objects from files that are no regular files: a FIFO and an endless device.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/framework/serialization/SerializationTestClasses.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing::Serialization {
namespace {

class TNode : public ISerializable {
public:
    std::string FName;
};

void describeSerializable(TSerializableClass<TNode>& c) {
    c.property("Name", &TNode::FName);
}

// Reading neither waits for a pipe's writer nor reads an endless device.
TEST(FilesPosixTest, PipesAndDevicesReadAsNoObject) {
    const TTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const std::string& path : {dir / "pipe", std::string("/dev/zero")}) {
        EXPECT_FALSE(TJSONSerialization<TNode>::deserializeFromFile(path).isPresent()) << path;
    }
}

}  // namespace
}  // namespace Quendo::Testing::Serialization
