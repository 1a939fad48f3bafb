/*
 * Checks that the folder list of the user info contains the Quendo folder whatever list is set,
 * and that a new container holds one lasting user info and no result yet.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calculation/InfoContainer.h"

namespace Quendo::Testing {
namespace {

using Quendo::KuvoOnlineCheck::InfoContainer::TInfoContainer;
using Quendo::KuvoOnlineCheck::InfoContainer::TUserInfo;
using ::testing::ElementsAre;

TEST(UserInfoTest, TheQuendoFolderIsAlwaysAmongTheFoldersToMeasure) {
    TUserInfo user;
    user.setQuendoDir("/srv/quendo/");
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre("/srv/quendo/"));
    user.setKuvoOnlineDirs({});
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre("/srv/quendo/"));
    user.setKuvoOnlineDirs({"/home/a/", "/srv/quendo/"});
    // Already in the list, the folder is neither added twice nor moved; when missing, it is
    // appended at the end.
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre("/home/a/", "/srv/quendo/"));
    // Written without the delimiter it is another entry, so the folder is added.
    user.setKuvoOnlineDirs({"/srv/quendo"});
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre("/srv/quendo", "/srv/quendo/"));
    // On POSIX a name in other letter case is another folder.
    user.setKuvoOnlineDirs({"/SRV/QUENDO/"});
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre("/SRV/QUENDO/", "/srv/quendo/"));
    // A new Quendo folder discards the earlier list, other sources included, so set the Quendo
    // folder first and the further folders after it.
    user.setQuendoDir("/other/");
    EXPECT_THAT(user.getKuvoOnlineDirs(), ElementsAre("/other/"));
}

TEST(InfoContainerTest, KeepsOneSelectionAndStartsWithoutResult) {
    TInfoContainer container;
    EXPECT_EQ(container.getUserInfo(), container.getUserInfo());
    EXPECT_FALSE(container.getCalculationResults().isPresent());
    EXPECT_FALSE(container.getUserInfo()->getSelectAdditionalDirs());
    EXPECT_EQ(container.getUserInfo()->getKuvoOnlineFilter(), nullptr);
}

}  // namespace
}  // namespace Quendo::Testing
