#include "constraints/Course_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

class ConstraintExamplesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConstraintExamplesTest, EveryConstraintFileLoadsCleanly)
{
    CTempDataFolder folder;
    folder.CopyExample(GetParam());
    CScriptedDialog dialog;

    const CCourse_Limit subjects(dialog);
    EXPECT_TRUE(subjects.IsValid());
    EXPECT_EQ(subjects.GetCount(), 15);
    EXPECT_NE(subjects.GetLevel(), -1);

    const CSex_Limit sexes(dialog);
    EXPECT_TRUE(sexes.IsValid());
    EXPECT_EQ(sexes.GetCount(), 2);
    EXPECT_NE(sexes.GetLevel(), -1);

    const CStudyOneself study(dialog);
    EXPECT_TRUE(study.IsValid());
    EXPECT_NE(study.GetLevel(), -1);

    const COther_Limit others(dialog);
    EXPECT_TRUE(others.IsValid());

    EXPECT_TRUE(dialog.Silent()) << (dialog.Reports().empty() ? "" : dialog.Reports().front());
}

INSTANTIATE_TEST_SUITE_P(Schools, ConstraintExamplesTest, ::testing::Values("small", "school"));

} // namespace
