#include "foundation/Messages.h"
#include "schooldata/Class_Num.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

class ClassNumTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(ClassNumTest, ReadsCountsAndLiberalArtsClasses)
{
    folder.Write("BJSWH.txt", "<jsda>\n8\n8\n8\n10\n10\n10\n9,10\n10\n</jsda>");
    CClass_Num table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetGradeCount(), 6);
    EXPECT_EQ(table.GetCount(), 6);
    int count = -1;
    ASSERT_TRUE(table.GetClassCount(4, count));
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(table.IsLiberalArtsClass(5, 10));
    EXPECT_FALSE(table.IsLiberalArtsClass(5, 1));
    EXPECT_FALSE(table.IsLiberalArtsClass(6, 9));
    EXPECT_TRUE(table.IsLiberalArtsClass(6, 10));
    EXPECT_FALSE(table.IsLiberalArtsClass(1, 10));
    std::string list;
    ASSERT_TRUE(table.GetLiberalArtsList(5, list));
    EXPECT_EQ(list, "9,10");

    int grade = 0;
    std::string name;
    ASSERT_TRUE(table.GetGradeAt(5, grade, name, count, list));
    EXPECT_EQ(grade, 6);
    EXPECT_EQ(name, "高三");
    EXPECT_FALSE(table.GetGradeAt(6, grade, name, count, list));
    EXPECT_FALSE(table.GetClassCount(7, count));
    EXPECT_FALSE(table.GetGradeName(0, name));
    ASSERT_TRUE(table.FindGradeNo("高二", grade));
    EXPECT_EQ(grade, 5);
    EXPECT_FALSE(table.FindGradeNo("高二 ", grade));
}

TEST_F(ClassNumTest, EntriesMatchWhole)
{
    folder.Write("BJSWH.txt", "<jsda>\n1\n1\n1\n1\n12\n2\n11,12,,\n\n</jsda>");
    CClass_Num table(dialog);
    EXPECT_FALSE(table.IsLiberalArtsClass(5, 1));
    EXPECT_FALSE(table.IsLiberalArtsClass(5, 2));
    EXPECT_TRUE(table.IsLiberalArtsClass(5, 12));
    EXPECT_FALSE(table.IsLiberalArtsClass(5, 0));
}

TEST_F(ClassNumTest, StopsAfterTheSecondListWithoutClosingTag)
{
    // Reading stops at the 高三 list; what follows is never read.
    folder.Write("BJSWH.txt", "<jsda>\n1\n2\n3\n4\n5\n6\n5\n\n");
    CClass_Num table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(ClassNumTest, ShortFilesAndOddCounts)
{
    folder.Write("BJSWH.txt", "<jsda>\n8\nabc\n-2\n4\n5\n6\n</jsda>");
    CClass_Num table(dialog);
    EXPECT_TRUE(table.IsValid());
    int count = -1;
    table.GetClassCount(2, count);
    EXPECT_EQ(count, 0);
    table.GetClassCount(3, count);
    EXPECT_EQ(count, -2);
    std::string list = "x";
    table.GetLiberalArtsList(5, list);
    EXPECT_EQ(list, "");
}

TEST_F(ClassNumTest, MissingAndDamagedFiles)
{
    {
        CClass_Num table(dialog);
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 6); // the six grades with zero counts
        int count = -1;
        EXPECT_TRUE(table.GetClassCount(1, count));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(dialog.Reports(),
                  std::vector<std::string> {"文件(" + folder.PathOf("BJSWH.txt") + ")不存在"});
    }
    folder.Write("BJSWH.txt", "<jsda>\n8\n9\n");
    for (auto answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
        dialog.Clear();
        dialog.QueueDamaged(answer);
        CClass_Num table(dialog);
        EXPECT_EQ(table.IsValid(), answer == EDamageAnswer::Ignore);
        EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
        int count = -1;
        table.GetClassCount(2, count);
        EXPECT_EQ(count, 9); // the counts read so far stay
    }
}

// A NUL byte in a count is no count of 0 classes: the file is refused at
// that line.
TEST_F(ClassNumTest, ANulByteRefusesTheFile)
{
    folder.WriteBytes("BJSWH.txt", std::string("<jsda>\r\n8\r\n") + '\0' + "8\r\n8\r\n10\r\n10\r\n10\r\n9,10\r\n10\r\n</jsda>");
    CClass_Num table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::NulByte(folder.PathOf("BJSWH.txt"), 3)});
}

} // namespace

// A count above what a grade can have refuses the file at its line, whatever
// its size, and leaves no count that later work would be sized by.
TEST_F(ClassNumTest, CountAboveTheGradeLimitIsRefused)
{
    struct SCase {
        const char* count;
        bool accepted;
    };
    const SCase cases[] = {{"20", true}, {"21", false}, {"100000", false}, {"99999999999", false}};
    for (const SCase& c : cases) {
        dialog.Clear();
        folder.Write("BJSWH.txt", std::string("<jsda>\n8\n8\n") + c.count + "\n8\n8\n8\n\n\n</jsda>");
        CClass_Num table(dialog);
        EXPECT_EQ(table.IsValid(), c.accepted) << c.count;
        int count = -1;
        ASSERT_TRUE(table.GetClassCount(3, count));
        EXPECT_LE(count, CClass_Num::kMaxClassesPerGrade) << c.count;
        if (c.accepted) {
            EXPECT_TRUE(dialog.Silent()) << c.count;
            continue;
        }
        EXPECT_EQ(dialog.Reports(),
                  std::vector<std::string> {"文件(" + folder.PathOf("BJSWH.txt") + ")第4行: 初三的班级数"
                                            + c.count + "超过了每个年级最多的20个班,请改正后再用"});
        EXPECT_TRUE(table.ListClasses().size() <= 6u * CClass_Num::kMaxClassesPerGrade);
    }
}
