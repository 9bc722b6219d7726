/*
 * Runs the same swap of two cells twice, once left halfway and once completed, and checks after
 * the lambda has ended the trial's scope that both cells hold their old teacher and subject again.
 */
#include "timetable/TrialPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(TrialPlacementTest, CellsComeBackHoweverTheTrialEnds)
{
    SCourseCell a {"007", "数学", 1};
    SCourseCell b {"008", "语文", 0};
    const auto tryOut = [&](bool leaveEarly) {
        CTrialPlacement trial(a, b);
        trial.SecondIntoFirst();
        EXPECT_EQ(a.Subject, "语文");
        EXPECT_EQ(b.Subject, "");
        if (leaveEarly)
            return;
        // By now 007/数学 sits in neither cell, so it has to come from what the trial kept.
        trial.FirstIntoSecond();
        EXPECT_EQ(a.TeacherId, "");
        EXPECT_EQ(b.TeacherId, "007");
        EXPECT_EQ(b.Subject, "数学");
    };
    for (bool leaveEarly : {true, false}) {
        tryOut(leaveEarly);
        EXPECT_EQ(a.TeacherId, "007");
        EXPECT_EQ(a.Subject, "数学");
        EXPECT_EQ(b.TeacherId, "008");
        EXPECT_EQ(b.Subject, "语文");
        EXPECT_EQ(a.Mark, 1); // marks are not part of the trial
    }
}

} // namespace
