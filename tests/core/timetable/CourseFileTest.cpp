#include "CourseTestSupport.h"

#include "foundation/Messages.h"

#include <filesystem>
#include <tuple>

namespace {

using namespace course_test;

using Lesson = std::tuple<int, int, int, int, std::string, std::string>; // g, c, d, p, teacher, subject

// The occupied cells of every timetable, in array order.
std::vector<Lesson> Lessons(const CCourse& course)
{
    std::vector<Lesson> lessons;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* e = course.GetTimetableAt(i);
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& cell = e->Cell(day, period);
                if (!cell.TeacherId.empty() || !cell.Subject.empty())
                    lessons.emplace_back(e->m_nGradeNo, e->m_nClassNo, day, period, cell.TeacherId,
                                         cell.Subject);
            }
    }
    return lessons;
}

std::string ClassBlock(int grade, int classNo, const std::string& dayLine)
{
    std::string text = "<" + std::to_string(grade) + "#" + std::to_string(classNo) + ">\n";
    for (int day = 1; day <= 5; ++day)
        text += dayLine + "\n";
    return text + "</" + std::to_string(grade) + "#" + std::to_string(classNo) + ">\n";
}

class CourseFileTest : public CourseTest {
protected:
    std::string Damaged() const { return wug::msg::DamagedFile(folder.PathOf("COURSE.txt")); }
    bool Exists(const std::string& name) const
    {
        return std::filesystem::exists(folder.Path() / name);
    }
};

TEST_F(CourseFileTest, SavedTimetableReadsBackInTheSameOrder)
{
    auto course = Build();
    course->SetLesson(2, 1, 1, 1, "T1", "数学");
    course->SetLesson(2, 1, 5, 7, "T2", "英语");
    course->SetLesson(1, 2, 3, 4, "T3", "体育");
    course->SetLesson(1, 1, 2, 2, "T1", "语文");
    course->SetLesson(1, 1, 2, 3, "T1", "语文");
    Timetable(*course, 1, 1).Cell(2, 2).Mark = 1;
    ASSERT_TRUE(course->Save(false));
    EXPECT_TRUE(dialog.Silent());

    // The file, line by line as the format lays it down.
    std::string expected = "<course>\r\n";
    for (const auto& [g, c] : {std::pair {2, 1}, {1, 2}, {1, 1}}) {
        expected += "<" + std::to_string(g) + "#" + std::to_string(c) + ">\r\n";
        for (int day = 1; day <= 5; ++day) {
            for (int period = 1; period <= 7; ++period) {
                std::string teacher, subject;
                course->GetLesson(g, c, day, period, teacher, subject);
                expected += "\t" + teacher + "#" + subject;
            }
            expected += "\t\r\n";
        }
        expected += "</" + std::to_string(g) + "#" + std::to_string(c) + ">\r\n";
    }
    expected += "</course>\r\n";
    EXPECT_EQ(folder.ReadUtf8("COURSE.txt"), expected);
    EXPECT_NE(expected.find("\t#\t"), std::string::npos); // free cells are a lone "#"

    auto again = std::make_unique<CCourse>(dialog, clock);
    EXPECT_TRUE(again->IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(Snapshot(*again, false), Snapshot(*course, false));
    EXPECT_EQ(Timetable(*again, 1, 1).Cell(2, 2).Mark, 0); // marks are not kept
    EXPECT_EQ(Lessons(*again).size(), 5u);
}

TEST_F(CourseFileTest, ReaderToleranceAndFailures)
{
    const std::string full = "\tA#数学\t#\tC#体育\t#\t#\t#\tG#音乐\t";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::vector<Lesson> lessons;
        bool reported; // damaged, in the error box
        bool informed; // damaged, in the plain box
    };
    const Lesson a {1, 1, 1, 1, "A", "数学"};
    const Lesson c {1, 1, 1, 3, "C", "体育"};
    const Lesson g {1, 1, 1, 7, "G", "音乐"};
    std::string sixDays = ClassBlock(1, 1, full);
    sixDays.insert(sixDays.find("</1#1>"), "\tabc\tX#语文\t\n");
    const Case cases[] = {
        {"three fields", "<course>\n<1#1>\n\tA#数学\tB#英语\tC#体育\t\n\n\n\n\n</1#1>\n</course>\n", true,
         {a, {1, 1, 1, 2, "B", "英语"}, c}, false, false},
        {"last field without a closing tab", "<course>\n<1#1>\n\tA#数学\tB#英语\n</1#1>\n</course>\n",
         true, {a}, false, false},
        {"no # at period 2", "<course>\n<1#1>\n\tA#数学\tabc\tC#体育\t\n</1#1>\n</course>\n", false,
         {a}, true, false},
        {"no # at period 7", "<course>\n<1#1>\n\t#\t#\t#\t#\t#\t#\tabc\t\n</1#1>\n</course>\n",
         false, {}, true, false},
        {"no # at period 8", "<course>\n<1#1>\n" + full + "abc\t\n</1#1>\n</course>\n", true,
         {a, c, g}, false, false},
        {"no # at period 9", "<course>\n<1#1>\n" + full + "#\tabc\t\n</1#1>\n</course>\n", true,
         {a, c, g}, false, false},
        {"a sixth day line", "<course>\n" + sixDays + "</course>\n", true,
         [&] {
             std::vector<Lesson> all;
             for (int day = 1; day <= 5; ++day)
                 for (const auto& l : {a, c, g})
                     all.emplace_back(1, 1, day, std::get<3>(l), std::get<4>(l), std::get<5>(l));
             return all;
         }(),
         false, false},
        {"lines before <course>", "old\n<1#1>\n\tZ#数学\t\n<course>\n<1#1>\n\tA#数学\t\n</1#1>\n</course>\n",
         true, {a}, false, false},
        {"a line with </ ends the class", "<course>\n<1#1>\n\tA#数学\t\nx</y\n\tB#英语\t\n</course>\n",
         true, {a}, false, false},
        {"a new header restarts the days",
         "<course>\n<1#1>\n\tA#数学\t\n<1#2>\n\tB#英语\t\n</1#2>\n</course>\n", true,
         {a, {1, 2, 1, 1, "B", "英语"}}, false, false},
        {"header numbers read like atoi", "<course>\n< 1# +2abc>\n\tB#英语\t\n</1#2>\n</course>\n", true,
         {{1, 2, 1, 1, "B", "英语"}}, false, false},
        {"first line </course>", "</course>\n<course>\nabc\n", true, {}, false, false},
        {"header without #", "<course>\n<1-1>\n\tA#数学\t\n</1-1>\n</course>\n", false, {}, true,
         false},
        {"empty file", "", false, {}, false, true},
        {"no </course>", "<course>\n<1#1>\n\tA#数学\t\n</1#1>\n", false, {a}, false, true},
        {"</course> with a blank", "<course>\n</course> \n", false, {}, false, true},
    };
    for (const auto& k : cases) {
        auto course = Build(k.text);
        EXPECT_EQ(course->IsValid(), k.ok) << k.what;
        EXPECT_EQ(Lessons(*course), k.lessons) << k.what;
        EXPECT_EQ(dialog.Reports(), k.reported ? std::vector<std::string> {Damaged()}
                                               : std::vector<std::string> {})
            << k.what;
        EXPECT_EQ(dialog.Informs(), k.informed ? std::vector<std::string> {Damaged()}
                                               : std::vector<std::string> {})
            << k.what;
        dialog.Clear();
        EXPECT_EQ(course->Load(), k.ok) << k.what;
    }
}

TEST_F(CourseFileTest, BareLineFeedsReadLikeCarriageReturnLineFeeds)
{
    auto course = Build();
    folder.Write("COURSE.txt", "<course>\n<1#2>\n\tA#数学\t#\tC#体育\t\n</1#2>\n</course>\n", false);
    ASSERT_TRUE(course->Load());
    EXPECT_EQ(Lessons(*course),
              (std::vector<Lesson> {{1, 2, 1, 1, "A", "数学"}, {1, 2, 1, 3, "C", "体育"}}));
}

TEST_F(CourseFileTest, LoadReplacesTheTimetableUnlessTheFileIsMissing)
{
    auto course = Build("<course>\n<1#1>\n\tA#数学\t\n</1#1>\n</course>\n");
    course->SetLesson(1, 2, 1, 1, "X", "英语");
    folder.Write("COURSE.txt", "<course>\n<2#1>\n\tB#体育\t\n</2#1>\n</course>\n");
    ASSERT_TRUE(course->Load());
    EXPECT_EQ(Lessons(*course), (std::vector<Lesson> {{2, 1, 1, 1, "B", "体育"}}));

    std::filesystem::remove(folder.Path() / "COURSE.txt");
    EXPECT_FALSE(course->Load());
    EXPECT_FALSE(course->IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"创建文件(" + folder.PathOf("COURSE.txt") + ")失败"});
    EXPECT_EQ(Lessons(*course), (std::vector<Lesson> {{2, 1, 1, 1, "B", "体育"}}));

    auto fresh = std::make_unique<CCourse>(dialog, clock); // missing at construction: empty
    EXPECT_EQ(fresh->GetCount(), 0);
    EXPECT_EQ(dialog.Reports().size(), 2u);
}

TEST_F(CourseFileTest, TextThatIsNotGbkIsReportedWithItsLine)
{
    auto course = Build();
    folder.WriteBytes("COURSE.txt", "<course>\r\n<1#1>\r\n\tA#\xff\xff\t\r\n</1#1>\r\n</course>\r\n");
    EXPECT_FALSE(course->Load());
    EXPECT_FALSE(course->IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::BadEncoding(folder.PathOf("COURSE.txt"), 3)});
    EXPECT_NE(dialog.Reports()[0].find("第3行"), std::string::npos);
}

TEST_F(CourseFileTest, TheReaderGivesUpAtTheNineHundredAndNinetyNinthCountedLine)
{
    school.classes = {20, 0, 0, 0, 0, 0}; // the file may hold classes beyond the counts
    // Lines before <course> count, as does <course> itself: 997 lines of
    // junk and <course> make 998 counted lines, one more is too many.
    for (const auto& [junk, ok] : {std::pair {997, true}, std::pair {998, false}}) {
        std::string text;
        for (int i = 0; i < junk; ++i)
            text += "junk\n";
        auto course = Build(text + "<course>\n</course>\n");
        EXPECT_EQ(course->IsValid(), ok) << junk;
        EXPECT_EQ(dialog.Informs().size(), ok ? 0u : 1u) << junk;
    }
    // Class headers and closing lines do not count: 199 classes fit, 200 do not.
    for (const auto& [classes, ok] : {std::pair {199, true}, std::pair {200, false}}) {
        std::string text = "<course>\n";
        for (int c = 1; c <= classes; ++c)
            text += ClassBlock(1, c, "\tT1#数学\t");
        auto course = Build(text + "</course>\n");
        EXPECT_EQ(course->IsValid(), ok) << classes;
        EXPECT_EQ(dialog.Informs(), ok ? std::vector<std::string> {}
                                       : std::vector<std::string> {Damaged()})
            << classes;
        EXPECT_TRUE(dialog.Reports().empty());
        EXPECT_EQ(course->GetCount(), classes); // what was read stays
        std::string teacher, subject;
        EXPECT_TRUE(course->GetLesson(1, 20, 5, 1, teacher, subject)) << classes;
    }
}

TEST_F(CourseFileTest, SavingWithBackupKeepsTheOldFileUnderTheLowestFreeNumber)
{
    auto course = Build();
    std::filesystem::remove(folder.Path() / "COURSE.txt");
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    ASSERT_TRUE(course->Save(true)); // nothing to keep yet
    EXPECT_FALSE(Exists("COURSE_1.txt"));

    const std::string old = "<course>\n</course>\nodd bytes \x01\n"; // copied byte for byte
    folder.WriteBytes("COURSE.txt", old);
    ASSERT_TRUE(course->Save(true));
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), old);
    const std::string first = folder.ReadBytes("COURSE.txt");
    course->SetLesson(1, 1, 1, 2, "T2", "英语");
    ASSERT_TRUE(course->Save(true));
    EXPECT_EQ(folder.ReadBytes("COURSE_2.txt"), first);
    ASSERT_TRUE(course->Save(true));
    EXPECT_TRUE(Exists("COURSE_3.txt"));
    std::filesystem::remove(folder.Path() / "COURSE_1.txt");
    ASSERT_TRUE(course->Save(true));
    EXPECT_TRUE(Exists("COURSE_1.txt"));
    EXPECT_FALSE(Exists("COURSE_4.txt"));

    ASSERT_TRUE(course->Save(false)); // no backup asked for
    EXPECT_FALSE(Exists("COURSE_4.txt"));
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(CourseFileTest, WithAHundredBackupsTheSaveFailsAndKeepsTheFile)
{
    auto course = Build();
    for (int n = 1; n <= 100; ++n)
        folder.WriteBytes("COURSE_" + std::to_string(n) + ".txt", "old");
    const std::string before = folder.ReadBytes("COURSE.txt");
    course->SetLesson(1, 1, 1, 1, "T1", "数学");
    EXPECT_FALSE(course->Save(true));
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {
                  "保存旧文件失败: 已有100个备份文件(COURSE_1.txt至COURSE_100.txt), 请先移走一些"});
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
    EXPECT_FALSE(Exists("COURSE_101.txt"));

    std::filesystem::remove(folder.Path() / "COURSE_100.txt");
    dialog.Clear();
    EXPECT_TRUE(course->Save(true));
    EXPECT_EQ(folder.ReadBytes("COURSE_100.txt"), before);
}

TEST_F(CourseFileTest, AFileThatCannotBeWrittenIsReported)
{
    auto course = Build();
    std::filesystem::remove(folder.Path() / "COURSE.txt");
    std::filesystem::create_directory(folder.Path() / "COURSE.txt");
    EXPECT_FALSE(course->Save(false));
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"创建文件(" + folder.PathOf("COURSE.txt") + ")失败: 是文件夹"});
    // Nor is a folder copied as the old file.
    dialog.Clear();
    EXPECT_FALSE(course->Save(true));
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {"保存旧文件失败: 文件(" + folder.PathOf("COURSE.txt")
                                                          + ")是一个文件夹, 不是普通文件"});
    EXPECT_FALSE(Exists("COURSE_1.txt"));
}

} // namespace
