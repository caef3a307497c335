// The floating tool windows' checks on screens the toolkit scales
// (QT_SCALE_FACTOR, as desktop sessions set on high-density screens), and on
// small screens, each in a child of this program: the toolkit reads the
// factor once, as its application starts. The child has an X server of its
// own, whose screen holds as many of the toolkit's pixels as the usual one
// or, for the small screens, those of a small laptop's screen and of a
// tablet's upright.
#include "ChildOfThisProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ScaleAndCases {
    const char* scale;
    // The screen's device pixels: the usual 1280 x 1024 times the scale, or
    // a small screen's.
    const char* screen;
    const char* cases;
    const char* name;
};

class ScaledFloatingToolWindows : public ::testing::TestWithParam<ScaleAndCases> {
};

TEST_P(ScaledFloatingToolWindows, HoldAtThatScale)
{
    const ScaleAndCases run = GetParam();
    EXPECT_TRUE(passesInChild(run.cases,
        { { QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(run.scale) },
            { QStringLiteral("VANTO_X_SCREEN"), QString::fromLatin1(run.screen) } },
        QStringLiteral(VANTO_OWN_X_SERVER)))
        << "at scale " << run.scale;
}

std::string scaleAndCasesName(const ::testing::TestParamInfo<ScaleAndCases>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledFloatingToolWindows,
    ::testing::Values(ScaleAndCases { "2", "2560x2048x24", "FloatingToolWindows.*", "TwoPlaces" },
        ScaleAndCases { "1.5", "1920x1536x24", "FloatingToolWindows.*", "OneAndAHalfPlaces" },
        ScaleAndCases { "2", "2560x2048x24", "Windows/FloatingToolWindowsOfHeight.*Left*", "TwoLeft" },
        ScaleAndCases { "2", "2560x2048x24", "Windows/FloatingToolWindowsOfHeight.*Centre*", "TwoCentre" },
        ScaleAndCases { "2", "2560x2048x24", "Windows/FloatingToolWindowsOfHeight.*Right*", "TwoRight" },
        ScaleAndCases { "1.5", "1920x1536x24", "Windows/FloatingToolWindowsOfHeight.*Left*", "OneAndAHalfLeft" },
        ScaleAndCases { "1.5", "1920x1536x24", "Windows/FloatingToolWindowsOfHeight.*Centre*", "OneAndAHalfCentre" },
        ScaleAndCases { "1.5", "1920x1536x24", "Windows/FloatingToolWindowsOfHeight.*Right*", "OneAndAHalfRight" },
        ScaleAndCases { "1", "1024x768x24", "FirstSize/FloatingToolWindowsOfHeight.*", "SmallLandscape" },
        ScaleAndCases { "1", "800x1280x24", "FirstSize/FloatingToolWindowsOfHeight.*", "SmallPortrait" }),
    scaleAndCasesName);

} // namespace
