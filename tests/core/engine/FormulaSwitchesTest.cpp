#include "engine/FormulaSwitches.h"
#include "solver/CardinalityEncoder.h"
#include "solver/CountingSink.h"

#include <gtest/gtest.h>

namespace {

using EKind = SRuleSwitch::EKind;

TEST(FormulaSwitchesTest, WithoutSwitchesNoRuleHasOne)
{
    CFormulaSwitches switches(false, true, {});
    CCountingSink sink;
    CCardinalityEncoder out(sink);
    EXPECT_FALSE(switches.Loosens({EKind::MusicCap, -1}, -1));
    EXPECT_EQ(switches.Switch(out, EKind::MusicCap), 0);
    EXPECT_TRUE(switches.Rules().empty());
    EXPECT_EQ(sink.Variables(), 0);
}

TEST(FormulaSwitchesTest, ARuleGetsOneSwitchAtFirstUseInTheOrderAsked)
{
    CFormulaSwitches switches(true, true, {});
    CCountingSink sink(100);
    CCardinalityEncoder out(sink);
    EXPECT_EQ(switches.Switch(out, EKind::PEGradeCap), 101);
    EXPECT_EQ(switches.Switch(out, EKind::BlockedPeriods, 3), 102);
    EXPECT_EQ(switches.Switch(out, EKind::PEGradeCap), 101);
    EXPECT_EQ(switches.Rules(), (std::vector<SRuleSwitch> {{EKind::PEGradeCap, -1}, {EKind::BlockedPeriods, 3}}));
    EXPECT_EQ(switches.Variables(), (std::vector<int> {101, 102}));
    EXPECT_EQ(sink.Clauses(), 0);
}

TEST(FormulaSwitchesTest, APeriodsSwitchNeedsItsRulesAndIsMadeOncePerPeriod)
{
    CFormulaSwitches switches(true, true, {});
    CCountingSink sink;
    CCardinalityEncoder out(sink);
    const int monday = switches.PeriodSwitch(out, EKind::SubjectPeriods, 2, 0);
    EXPECT_EQ(switches.Rules(), (std::vector<SRuleSwitch> {{EKind::SubjectPeriods, 2}}));
    EXPECT_EQ(monday, 2); // after the rule's own
    EXPECT_EQ(sink.Clauses(), 1); // the period's switch implies the rule's
    EXPECT_EQ(switches.PeriodSwitch(out, EKind::SubjectPeriods, 2, 0), monday);
    EXPECT_NE(switches.PeriodSwitch(out, EKind::SubjectPeriods, 2, 1), monday);
    EXPECT_EQ(sink.Clauses(), 2);
    const auto& periods = switches.PeriodVariables();
    EXPECT_EQ(periods.size(), 2U);
    EXPECT_EQ(periods.at({0, 0}), monday);

    // Cleared, the same rules asked in the same order get the same numbers.
    switches.Clear();
    EXPECT_TRUE(switches.Rules().empty());
    EXPECT_TRUE(switches.PeriodVariables().empty());
    CCountingSink again;
    CCardinalityEncoder outAgain(again);
    EXPECT_EQ(switches.PeriodSwitch(outAgain, EKind::SubjectPeriods, 2, 0), monday);
}

TEST(FormulaSwitchesTest, AScopeGivesSwitchesOnlyToItsRulesInTheirPeriods)
{
    const SRuleSwitch blocked {EKind::BlockedPeriods, 4};
    CFormulaSwitches switches(true, false, {{blocked, wug::WeekMask {0b100}}});
    EXPECT_TRUE(switches.Loosens(blocked, -1));
    EXPECT_TRUE(switches.Loosens(blocked, 2));
    EXPECT_FALSE(switches.Loosens(blocked, 1));
    EXPECT_FALSE(switches.Loosens({EKind::BlockedPeriods, 5}, 2));
    CCountingSink sink;
    CCardinalityEncoder out(sink);
    EXPECT_EQ(switches.Switch(out, EKind::MusicCap), 0);
    EXPECT_NE(switches.Switch(out, EKind::BlockedPeriods, 4), 0);
}

} // namespace
