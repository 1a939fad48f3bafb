// How full the recommended package is, and the texts that say so.

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/DetailsDisplayHelper.h"
#include "calculation/PackageHeadroom.h"
#include "platform/Locale.h"

namespace {

using namespace Quendo::KuvoOnlineCheck;
using Common::eKuvoOnlineUnit;
using PackageHeadroom::getPackageHeadroom;

// Packages are labelled GB but measured in units of 2^30 bytes. A double lets the cases use
// fractions such as 2.5 * GiB.
constexpr double GiB = 1073741824.0;

// The share is the used bytes divided by the package size and is not capped: 3.4 of 3 gives about
// 1.133. The room left is capped at zero, so 3.4 of 3 and exactly 30 of 30 both leave 0.
TEST(PackageHeadroomTest, ShareNextPackageAndRoomLeft) {
    const struct {
        double bytes;
        eKuvoOnlineUnit unit;
        double share;
        eKuvoOnlineUnit next;
        // Room left in the current package, even when no larger one follows: 300 - 250 leaves 50
        // GiB although next is KOU_NONE.
        std::uint64_t toNext;
    } cases[] = {
        {0, Common::KOU_3_GB, 0, Common::KOU_5_GB, 3 * 1073741824ULL},
        {2.5 * GiB, Common::KOU_3_GB, 2.5 / 3, Common::KOU_5_GB, 536870912ULL},
        // The rules round 3.4 GiB to the 3 GB package: more than it holds.
        {3.4 * GiB, Common::KOU_3_GB, 3.4 / 3, Common::KOU_5_GB, 0},
        {30 * GiB, Common::KOU_30_GB, 1, Common::KOU_35_GB, 0},
        {250 * GiB, Common::KOU_300_GB, 250.0 / 300, Common::KOU_NONE, 50 * 1073741824ULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto headroom = getPackageHeadroom(c.bytes, c.unit);
        // Has to be fatal, as the lines below dereference the optional.
        ASSERT_TRUE(headroom.has_value());
        EXPECT_EQ(headroom->unit, c.unit);
        EXPECT_DOUBLE_EQ(headroom->usedShare, c.share);
        EXPECT_EQ(headroom->nextUnit, c.next);
        EXPECT_EQ(headroom->bytesToNext, c.toNext);
    }
    // KOU_NONE has no capacity to divide by, so the answer is an empty optional and not a share of
    // zero.
    EXPECT_FALSE(getPackageHeadroom(400 * GiB, Common::KOU_NONE).has_value());
}

// Covers three wordings: room before a larger package, more than the package holds, and room in
// the largest one. For 2.5 of 3 the share is 83.33 %, shown as 83.3, and the missing 0.5 GiB
// appears as 512.0 MB because it is below one GB.
TEST(PackageHeadroomTest, TextsSayWhatIsLeftAndWhenThePackageIsExceeded) {
    // The texts use the platform's decimal separator, so the expected strings are assembled with
    // it and hold under any locale setting.
    const std::string comma = Quendo::Platform::decimalSeparator();
    // Dereferences the optional unchecked, so it may only be called with a real package, not with
    // KOU_NONE.
    const auto text = [](double bytes, eKuvoOnlineUnit unit) {
        return DetailsDisplayHelper::getHeadroomText(*getPackageHeadroom(bytes, unit), bytes);
    };
    EXPECT_EQ(text(2.5 * GiB, Common::KOU_3_GB),
              "2" + comma + "5 GB von 3 GB belegt (83" + comma +
                  "3 %). Bis zum nächsten Paket (5 GB) bleiben 512" + comma + "0 MB.");
    EXPECT_EQ(text(3.4 * GiB, Common::KOU_3_GB),
              "3" + comma + "4 GB von 3 GB belegt (113" + comma +
                  "3 %): mehr als das Paket fasst, denn die Empfehlung rundet auf ganze GB. "
                  "Nächstes Paket: 5 GB.");
    EXPECT_EQ(text(250 * GiB, Common::KOU_300_GB),
              "250" + comma + "0 GB von 300 GB belegt (83" + comma +
                  "3 %). Bis das Paket voll ist, bleiben 50" + comma +
                  "0 GB. Ein größeres Paket gibt es nicht.");
    // Cut, not rounded: just below full is not shown as full.
    EXPECT_EQ(DetailsDisplayHelper::getShareText(0.99999), "99" + comma + "9 %");
}

TEST(DetailsDisplayHelperTest, RuleKinds) {
    using KuvoOnlineFilter::Common::eFilterPatternType;
    using KuvoOnlineFilter::Interfaces::eExclusionCause;
    EXPECT_EQ(DetailsDisplayHelper::getKindText(eExclusionCause::FILE_RULE,
                                                eFilterPatternType::FPAT_END_WITH, false, true),
              "Dateiregel, endet mit");
    EXPECT_EQ(DetailsDisplayHelper::getKindText(eExclusionCause::FOLDER_RULE,
                                                eFilterPatternType::FPAT_CONTAIN, true, false),
              "Ordnerregel, enthält");
    // The two flags stand for folders and files, in that order. With both set the text names both
    // kinds, although the cause is FILE_RULE alone.
    EXPECT_EQ(DetailsDisplayHelper::getKindText(eExclusionCause::FILE_RULE,
                                                eFilterPatternType::FPAT_CUSTOM, true, true),
              "Datei- und Ordnerregel, regulärer Ausdruck");
    // For the folder list the cause decides by itself: the pattern type passed here leaves no
    // trace in the text.
    EXPECT_EQ(DetailsDisplayHelper::getKindText(eExclusionCause::EXCLUDED_FOLDER,
                                                eFilterPatternType::FPAT_CUSTOM, false, false),
              "Ordnerliste");
    EXPECT_EQ(DetailsDisplayHelper::getRuleText(eExclusionCause::LINK, ""),
              "Verknüpfungen und Laufwerke");
    EXPECT_EQ(DetailsDisplayHelper::getTypeText(""), "ohne Endung");
}

}  // namespace
