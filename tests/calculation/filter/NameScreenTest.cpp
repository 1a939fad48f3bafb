// The screen in front of the filter's file rules: it lets through every name that a
// described literal fits (either case), and passes over the names that none fits.

#include <gtest/gtest.h>

#include <string>

#include "calculation/filter/NameScreen.h"

namespace {

using Quendo::KuvoOnlineCheck::KuvoOnlineFilter::NameScreen::TNameScreen;

TNameScreen screenOf(void (*describe)(TNameScreen&)) {
    TNameScreen screen;
    describe(screen);
    screen.finish();
    return screen;
}

TEST(NameScreenTest, LetsThroughWhatALiteralFits) {
    const TNameScreen screen = screenOf([](TNameScreen& s) {
        s.addBeginning("qdver");
        s.addBeginning("~$");
        s.addBeginning("k");
        s.addEnding(".exe", false);
        s.addEnding(".zip", true);
        s.addInfix("privatesxs");
        s.addInfix("sxs~");
    });
    struct TCase {
        std::string name;
        bool mayMatch;
    };
    const TCase cases[] = {
        {"Datei 1.docx", false},
        {"Datei 1.pdf", false},
        {"QDVERfibu.dll", true},
        {"qdX.dll", false},
        {"~$Brief.docx", true},
        {"~#Brief.docx", false},
        {"Kasse.txt", true},
        {"SETUP.EXE", true},
        {"setup.exf", false},
        {"Datei.ZIP", true},
        // Beyond ASCII at the end an expression's ending may still match caselessly.
        {"Datei.zi\xC5\xBF", true},
        {"\xC3\x84rger.txt", false},
        {"aPrivateSxSb.txt", true},
        {"PrivateSx.txt", false},
        {"asxs~", true},
        {"sx~s", false},
        // Names this short are always let through.
        {"ab", true},
    };
    for (const TCase& c : cases) EXPECT_EQ(screen.mayMatch(c.name), c.mayMatch) << c.name;
}

TEST(NameScreenTest, AnyNameOrAnEmptyLiteralLetsEverythingThrough) {
    const auto anyName = [](TNameScreen& s) { s.addAnyName(); };
    const auto emptyBeginning = [](TNameScreen& s) { s.addBeginning(""); };
    const auto emptyInfix = [](TNameScreen& s) { s.addInfix(""); };
    for (auto describe : {+anyName, +emptyBeginning, +emptyInfix}) {
        EXPECT_TRUE(screenOf(describe).mayMatch("Datei 1.docx"));
    }
    EXPECT_FALSE(screenOf([](TNameScreen&) {}).mayMatch("Datei 1.docx"));
}

}  // namespace
