#include "foundation/CrtRandom.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

class TecherCourseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Write("BJSWH.txt", "<jsda>\n2\n2\n2\n2\n4\n4\n3,4\n4\n</jsda>");
    }
    void WriteAssignments(const std::string& lines)
    {
        folder.Write("JSRKWH.txt", "<techerkc>\n" + lines + "</techerkc>\n");
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    CFakeClock clock;
};

TEST_F(TecherCourseTest, ReadsAssignments)
{
    WriteAssignments("\t007\t王芳\t高二\t3班\t数学\t6\t\n\t008\t李雷\t初一\t12班\t语文\n");
    CTecher_Course table(dialog, clock);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    ASSERT_EQ(table.GetCount(), 2);
    const CTecher_Course_Element* a = nullptr;
    ASSERT_TRUE(table.Find("007", 5, 3, "数学", a));
    EXPECT_EQ(a->m_nWeekly, 6);
    EXPECT_EQ(a->m_nPlaced, 0);
    EXPECT_EQ(a->m_TeacherName, "王芳");
    ASSERT_TRUE(table.GetAssignmentAt(1, a));
    EXPECT_EQ(a->m_nClassNo, 12); // not checked against the class counts
    EXPECT_EQ(a->m_nWeekly, 0);   // a missing field keeps its start value
    EXPECT_FALSE(table.GetAssignmentAt(2, a));
    EXPECT_EQ(table.GetPickCounter(), 0);
}

TEST_F(TecherCourseTest, BadGradeOrClassStopsTheLoad)
{
    struct Case { const char* grade; const char* classText; std::string message; };
    const Case cases[] = {
        {"高四", "3班", "找不到年级(高四)的编号"},
        {"高二 ", "3班", "找不到年级(高二 )的编号"},
        {"高二", "班3", "找不到班(班3)的编号"},
        {"高二", "3", "找不到班(3)的编号"},
    };
    for (const auto& c : cases) {
        dialog.Clear();
        WriteAssignments("\t001\t甲\t初一\t1班\t数学\t5\t\n\t002\t乙\t" + std::string(c.grade)
                         + "\t" + c.classText + "\t数学\t5\t\n\t003\t丙\t初一\t2班\t数学\t5\t\n");
        CTecher_Course table(dialog, clock);
        EXPECT_FALSE(table.IsValid()) << c.message;
        EXPECT_EQ(table.GetCount(), 1) << c.message; // the lines before stay
        EXPECT_EQ(dialog.Reports(), std::vector<std::string> {c.message});
    }
}

TEST_F(TecherCourseTest, InvalidClassCountsMeanNoAssignments)
{
    std::filesystem::remove(folder.Path() / "BJSWH.txt");
    WriteAssignments("\t001\t甲\t初一\t1班\t数学\t5\t\n");
    CTecher_Course table(dialog, clock);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(dialog.Reports(),
              (std::vector<std::string> {"文件(" + folder.PathOf("BJSWH.txt") + ")不存在",
                                         "班级数初始化失败"}));
}

TEST_F(TecherCourseTest, LessonsCountUpAndDownWithinBounds)
{
    WriteAssignments("\t001\t甲\t初一\t1班\t音乐\t2\t\n");
    CTecher_Course table(dialog, clock);
    EXPECT_FALSE(table.RemoveLesson("001", 1, 1, "音乐"));
    EXPECT_TRUE(table.AddLesson("001", 1, 1, "音乐"));
    EXPECT_TRUE(table.AddLesson("001", 1, 1, "音乐"));
    EXPECT_FALSE(table.AddLesson("001", 1, 1, "音乐"));
    EXPECT_FALSE(table.AddLesson("001", 1, 2, "音乐"));
    CTecher_Course_Element* a = nullptr;
    ASSERT_TRUE(table.Find("001", 1, 1, "音乐", a));
    EXPECT_EQ(a->m_nPlaced, 2);
    int count = -1;
    EXPECT_FALSE(table.CountTeachers(1, 1, "音乐", count, false)); // no remaining lessons
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(table.RemoveLesson("001", 1, 1, "音乐"));
    EXPECT_TRUE(table.CountTeachers(1, 1, "音乐", count, false));
    EXPECT_EQ(count, 1);
}

TEST_F(TecherCourseTest, PickTeacherWalksTheCountedAssignments)
{
    WriteAssignments("\tA\t甲\t初一\t1班\t数学\t2\t\n\tX\t戊\t初一\t2班\t数学\t2\t\n"
                     "\tB\t乙\t初一\t1班\t数学\t2\t\n\tC\t丙\t初一\t1班\t数学\t1\t\n");
    CTecher_Course table(dialog, clock);
    auto pick = [&](int value) {
        const CTecher_Course_Element* a = nullptr;
        return table.PickTeacher(1, 1, "数学", value, a) ? a->m_TeacherId : std::string("-");
    };
    const std::pair<int, const char*> picks[] = {{1, "A"}, {2, "B"}, {3, "C"}, {6, "C"},
                                                 {0, "C"}, {4, "A"}};
    for (const auto& [value, id] : picks)
        EXPECT_EQ(pick(value), id) << value;

    table.Blacklist("B");
    EXPECT_TRUE(table.IsBlacklisted("B"));
    int count = 0;
    table.CountTeachers(1, 1, "数学", count, true);
    EXPECT_EQ(count, 2);
    table.CountTeachers(1, 1, "数学", count, false);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(pick(2), "C");

    ASSERT_TRUE(table.AddLesson("C", 1, 1, "数学")); // C has nothing left
    EXPECT_EQ(pick(2), "A");
    table.Blacklist("A");
    EXPECT_EQ(pick(1), "-");
    std::string id = "unchanged";
    EXPECT_FALSE(table.PickRandomTeacher(1, 1, "数学", id));
    EXPECT_EQ(id, "unchanged");
    table.ClearBlacklist();
    EXPECT_EQ(pick(2), "B");
}

TEST_F(TecherCourseTest, PickRandomTeacherSeedsFromClockAndCounter)
{
    WriteAssignments("\tA\t甲\t初一\t1班\t数学\t9\t\n\tB\t乙\t初一\t1班\t数学\t9\t\n"
                     "\tC\t丙\t初一\t1班\t数学\t9\t\n");
    CTecher_Course table(dialog, clock);
    const char* ids[] = {"A", "B", "C"};
    for (int draw = 1; draw <= 40; ++draw) {
        std::string id;
        ASSERT_TRUE(table.PickRandomTeacher(1, 1, "数学", id));
        EXPECT_EQ(table.GetPickCounter(), draw);
        // The first value of the C library's generator seeded with time + counter.
        const int value = CCrtRandom::FirstValue(static_cast<std::uint32_t>(clock.seconds + draw));
        const int k = value % 3 == 0 ? 3 : value % 3;
        EXPECT_EQ(id, ids[k - 1]) << draw;
    }
}

TEST_F(TecherCourseTest, PickCounterWraps)
{
    WriteAssignments("\tA\t甲\t初一\t1班\t数学\t9\t\n");
    CTecher_Course table(dialog, clock);
    std::string id;
    for (int i = 0; i < 31999; ++i)
        table.PickRandomTeacher(1, 1, "数学", id);
    EXPECT_EQ(table.GetPickCounter(), 31999);
    table.PickRandomTeacher(1, 1, "数学", id);
    EXPECT_EQ(table.GetPickCounter(), 0);
    table.PickRandomTeacher(1, 1, "数学", id);
    EXPECT_EQ(table.GetPickCounter(), 1);
}

TEST(CrtRandom, MatchesTheCLibrarySequence)
{
    // srand(1); rand() ... of the C library this generator stands in for.
    CCrtRandom random(1);
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
    EXPECT_EQ(random.Next(), 6334);
    EXPECT_EQ(CCrtRandom::FirstValue(0), 38);
}

} // namespace
