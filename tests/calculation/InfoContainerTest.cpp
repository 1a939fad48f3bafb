/*
 * Checks two holders of settings without running a calculation: the folder list that a user's
 * selection yields, and the state of a fresh container. The first test keeps one TUserInfo through
 * all its steps, so each expectation rests on the setter calls made before it and the statements
 * cannot be reordered freely.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calculation/InfoContainer.h"
#include "tests/support/NativePath.h"

namespace Quendo::Testing {
namespace {

using Quendo::KuvoOnlineCheck::InfoContainer::TInfoContainer;
using Quendo::KuvoOnlineCheck::InfoContainer::TUserInfo;
using ::testing::ElementsAre;

TEST(UserInfoTest, TheQuendoFolderIsAlwaysAmongTheFoldersToMeasure) {
    TUserInfo user;
    user.setQuendoDir(nativePath("/srv/quendo/"));
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre(nativePath("/srv/quendo/")));
    user.setKuvoOnlineDirs({});
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre(nativePath("/srv/quendo/")));
    // The Quendo folder is in this list already, so it is not added a second time, and the given
    // order stays.
    user.setKuvoOnlineDirs({nativePath("/home/a/"), nativePath("/srv/quendo/")});
    EXPECT_THAT(user.getKuvoOnlineDirs(),
                ElementsAre(nativePath("/home/a/"), nativePath("/srv/quendo/")));
    // Written without the delimiter it is another entry, so the folder is added.
    user.setKuvoOnlineDirs({nativePath("/srv/quendo")});
    EXPECT_THAT(user.getKuvoOnlineDirs(),
                ElementsAre(nativePath("/srv/quendo"), nativePath("/srv/quendo/")));
    user.setKuvoOnlineDirs({nativePath("/SRV/QUENDO/")});
    if (Quendo::Platform::NAMES_IGNORE_CASE) {
        // Windows names ignore letter case: the same folder.
        EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre(nativePath("/SRV/QUENDO/")));
    } else {
        // On POSIX a name in other letter case is another folder.
        EXPECT_THAT(user.getKuvoOnlineDirs(),
                    ElementsAre(nativePath("/SRV/QUENDO/"), nativePath("/srv/quendo/")));
    }
    // A new Quendo folder drops the list set before: "/SRV/QUENDO/" is gone and "/other/" stands
    // alone. Further folders therefore have to be set after the Quendo folder.
    user.setQuendoDir(nativePath("/other/"));
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre(nativePath("/other/")));
}

TEST(InfoContainerTest, KeepsOneSelectionAndStartsWithoutResult) {
    TInfoContainer container;
    // Two calls must hand out the same object, so that a setting made through one is seen through
    // the next.
    EXPECT_EQ(container.getUserInfo(), container.getUserInfo());
    EXPECT_FALSE(container.getCalculationResults().isPresent());
    EXPECT_FALSE(container.getUserInfo()->getSelectAdditionalDirs());
    EXPECT_EQ(container.getUserInfo()->getKuvoOnlineFilter(), nullptr);
}

}  // namespace
}  // namespace Quendo::Testing
