#include "foundation/Messages.h"
#include "schooldata/Course_Num.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// A KSWH.txt whose 数学 line (the third) holds the given fields.
std::string FileWithMathLine(const std::string& mathLine)
{
    std::string text = "<ksinfo>\n\t2\t2\t2\t2\t3\t3\t3\t3\t\n\t6\t6\t6\t5\t5\t5\t5\t5\t\n";
    text += mathLine + "\n";
    for (int i = 3; i < 15; ++i)
        text += "\t1\t1\t1\t1\t1\t1\t1\t1\t\n";
    return text + "</ksinfo>\n";
}

class CourseNumTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(CourseNumTest, ReadsCountsPerGradeAndStream)
{
    folder.Write("KSWH.txt", FileWithMathLine("\t5\t5\t5\t5\t6\t4\t6\t5\t"));
    CCourse_Num table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent()); // the 15th line, for the empty subject, is no surplus
    EXPECT_EQ(table.GetCount(), 15 * 6);

    struct Case { int grade; bool liberal; int lessons; };
    for (const Case c : {Case {1, false, 5}, Case {4, false, 5}, Case {5, false, 6},
                         Case {5, true, 4}, Case {6, false, 6}, Case {6, true, 5},
                         Case {1, true, 0}}) {
        int count = -1;
        ASSERT_TRUE(table.GetLessonCount("数学", c.grade, c.liberal, count));
        EXPECT_EQ(count, c.lessons) << c.grade << c.liberal;
    }
    int count = -1;
    EXPECT_TRUE(table.GetLessonCount("", 2, false, count)); // the empty subject has its line
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(table.GetLessonCount("自习", 1, false, count));
    EXPECT_FALSE(table.GetLessonCount("数学", 7, false, count));
}

TEST_F(CourseNumTest, EmptyFieldsReadAsZero)
{
    folder.Write("KSWH.txt", FileWithMathLine("\t5\t\t5\t5\t6\t4\t6\t\t"));
    CCourse_Num table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    int count = -1;
    ASSERT_TRUE(table.GetLessonCount("数学", 2, false, count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(table.GetLessonCount("数学", 6, true, count));
    EXPECT_EQ(count, 0);
}

// A line with fewer than eight counts was cut short: the grades it lacks
// would have no lessons. The file is damaged at that line.
TEST_F(CourseNumTest, ALineCutShortIsDamage)
{
    const struct {
        const char* line;
        std::size_t fields;
    } cases[] = {{"\t5\t\t5\t5\t6\t4\t6\t", 7}, {"\t5\t5\t5\t5\t6\t4\t6\t5", 7}, {"", 0}};
    for (const auto& c : cases) {
        folder.Write("KSWH.txt", FileWithMathLine(c.line));
        dialog.Clear();
        dialog.QueueDamaged(EDamageAnswer::Abort);
        CCourse_Num table(dialog);
        EXPECT_FALSE(table.IsValid()) << c.line;
        EXPECT_EQ(dialog.DamagedQuestions(),
                  std::vector<std::string> {wug::msg::DamagedFile(folder.PathOf("KSWH.txt"), 4,
                                                                  "只有" + std::to_string(c.fields)
                                                                      + "项, 应有8项")})
            << c.line;
    }
}

// More lines than subjects: the message names the file and the line, and
// the table is not taken as read.
TEST_F(CourseNumTest, SurplusLineIsRefusedNamingItsLine)
{
    std::string text = FileWithMathLine("\t5\t5\t5\t5\t6\t4\t6\t5\t");
    text.insert(text.find("</ksinfo>"), "\t9\t9\t9\t9\t9\t9\t9\t9\t\n");
    folder.Write("KSWH.txt", text);
    CCourse_Num table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"因读取指定科目失败而导致初始化失败\r\n文件("
                                        + folder.PathOf("KSWH.txt")
                                        + ")第17行: 只应有15行数据, 这一行多余"});
    EXPECT_EQ(table.GetCount(), 15 * 6);
}

TEST_F(CourseNumTest, EmptyMissingAndDamaged)
{
    folder.Write("KSWH.txt", "<ksinfo>\n</ksinfo>\n");
    {
        CCourse_Num table(dialog);
        EXPECT_TRUE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(table.GetSubjectCount(), 15);
    }
    std::filesystem::remove(folder.Path() / "KSWH.txt");
    {
        CCourse_Num table(dialog);
        EXPECT_FALSE(table.IsValid());
        int count = 0;
        EXPECT_FALSE(table.GetLessonCount("数学", 1, false, count));
        EXPECT_EQ(dialog.Reports().size(), 1u);
    }
    folder.Write("KSWH.txt", "<ksinfo>\n\t5\t5\t5\t5\t6\t4\t6\t5\t\n");
    dialog.QueueDamaged(EDamageAnswer::Retry);
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    CCourse_Num table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetCount(), 6); // Retry did not keep the first pass's records
}

TEST_F(CourseNumTest, SubjectsAndRanks)
{
    folder.Write("KSWH.txt", "<ksinfo>\n</ksinfo>\n");
    CCourse_Num table(dialog);
    std::string name = "x";
    ASSERT_TRUE(table.GetSubjectName(14, name));
    EXPECT_EQ(name, "");
    ASSERT_TRUE(table.GetSubjectName(0, name));
    EXPECT_EQ(name, "政治");
    EXPECT_FALSE(table.GetSubjectName(15, name));
    EXPECT_FALSE(table.GetSubjectName(-1, name));
    const std::pair<const char*, int> ranks[] = {
        {"数学", 0}, {"政治", 5}, {"劳技", 13}, {"", 14}, {"自习", 99}, {"数学 ", 99}};
    for (const auto& [subject, rank] : ranks)
        EXPECT_EQ(table.GetSubjectRank(subject), rank) << subject;
}

} // namespace
