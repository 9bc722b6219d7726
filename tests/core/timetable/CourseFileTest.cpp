#include "CourseTestSupport.h"

#include "foundation/Messages.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>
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

// A day line of seven cells: the cells given, then free ones.
std::string Day(const std::vector<std::string>& cells = {})
{
    std::string line;
    for (std::size_t n = 0; n < 7; ++n)
        line += "\t" + (n < cells.size() ? cells[n] : std::string("#"));
    return line + "\t";
}

// A class block whose every day is `dayLine`.
std::string ClassBlock(int grade, int classNo, const std::string& dayLine)
{
    std::string text = "<" + std::to_string(grade) + "#" + std::to_string(classNo) + ">\n";
    for (int day = 1; day <= 5; ++day)
        text += dayLine + "\n";
    return text + "</" + std::to_string(grade) + "#" + std::to_string(classNo) + ">\n";
}

// A class block with `first` as its first day and four free days.
std::string FirstDayBlock(int grade, int classNo, const std::string& first)
{
    std::string text = "<" + std::to_string(grade) + "#" + std::to_string(classNo) + ">\n" + first + "\n";
    for (int day = 2; day <= 5; ++day)
        text += Day() + "\n";
    return text + "</" + std::to_string(grade) + "#" + std::to_string(classNo) + ">\n";
}

class CourseFileTest : public CourseTest {
protected:
    std::string Damaged() const { return wug::msg::DamagedFile(folder.PathOf("COURSE.txt")); }
    std::string Damaged(int line, const std::string& what) const
    {
        return wug::msg::DamagedFile(folder.PathOf("COURSE.txt"), line, what);
    }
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

TEST_F(CourseFileTest, WhatSaveWritesReads)
{
    const Lesson a {1, 1, 1, 1, "A", "数学"};
    const Lesson g {1, 1, 1, 7, "G", "音乐"};
    struct Case {
        const char* what;
        std::string text;
        std::vector<Lesson> lessons;
    };
    const Case cases[] = {
        {"no class", "<course>\n</course>\n", {}},
        {"one class", "<course>\n" + FirstDayBlock(1, 1, Day({"A#数学", "#", "#", "#", "#", "#", "G#音乐"}))
                          + "</course>\n",
         {a, g}},
        // What stands after the closing line is never read.
        {"lines after </course>", "<course>\n</course>\n\nodd lines\n", {}},
        {"a cell with two #", "<course>\n" + FirstDayBlock(1, 1, Day({"A#数#学"})) + "</course>\n",
         {{1, 1, 1, 1, "A", "数#学"}}},
    };
    for (const auto& k : cases) {
        auto course = Build(k.text);
        EXPECT_TRUE(course->IsValid()) << k.what;
        EXPECT_FALSE(course->IsReadDamaged()) << k.what;
        EXPECT_EQ(Lessons(*course), k.lessons) << k.what;
        EXPECT_TRUE(dialog.Silent()) << k.what;
    }
}

// A file that does not read exactly as Save writes it is damaged: the
// message names the line and what is wrong there, the model is not valid,
// and it is marked as read in part, so that nothing saves over it.
TEST_F(CourseFileTest, DamagedLayouts)
{
    const std::string free = Day();
    const std::string first = Day({"A#数学", "B#英语", "C#体育"});
    // One class whose days are the given lines, closed.
    auto block = [&](const std::vector<std::string>& days) {
        std::string text = "<1#1>\n";
        for (const std::string& day : days)
            text += day + "\n";
        return text + "</1#1>\n";
    };
    auto course = [&](const std::string& classes) { return "<course>\n" + classes + "</course>\n"; };
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string damage;
        bool plainBox = false; // the end of the file or the line limit
    };
    const Case cases[] = {
        {"a blank line after the first day", course(block({first, "", free, free, free, free})), 4,
         wug::msg::BlankLine()},
        {"a line holding only a NUL byte", course(block({first, std::string(1, '\0'), free, free, free, free})),
         4, wug::msg::NulByteText()},
        {"a blank line between classes",
         course(ClassBlock(1, 1, free) + "\n" + ClassBlock(1, 2, free)), 9, wug::msg::BlankLine()},
        {"a day with three cells", course(block({"\tA#数学\tB#英语\tC#体育\t", free, free, free, free})), 3,
         wug::msg::PeriodCells(7, 3)},
        {"a last cell without its tab", course(block({"\tA#数学\tB#英语", free, free, free, free})), 3,
         wug::msg::PeriodCells(7, 1)},
        {"an eighth cell", course(block({free + "abc\t", free, free, free, free})), 3,
         wug::msg::PeriodCells(7, 8)},
        {"text before the first tab", course(block({"x" + free, free, free, free, free})), 3,
         wug::msg::PeriodCells(7, 7)},
        {"no # at period 2", course(block({Day({"A#数学", "abc"}), free, free, free, free})), 3,
         wug::msg::CellWithoutHash(2)},
        {"no # at period 7", course(block({Day({"#", "#", "#", "#", "#", "#", "abc"}), free, free, free, free})),
         3, wug::msg::CellWithoutHash(7)},
        {"a sixth day", course(block({free, free, free, free, free, free})), 8, wug::msg::DayRows(5, 6)},
        {"four days", course(block({free, free, free, free})), 7, wug::msg::DayRows(5, 4)},
        {"a line before <course>", "old\n" + course(ClassBlock(1, 1, free)), 1,
         wug::msg::ExpectedLine("<course>")},
        {"</course> first", "</course>\n<course>\n</course>\n", 1, wug::msg::ExpectedLine("<course>")},
        {"another class's closing line", course("<1#1>\n" + free + "\n</1#2>\n"), 4,
         wug::msg::SectionNotClosed("<1#1>", "</1#1>")},
        {"a header inside a class", course("<1#1>\n" + free + "\n" + ClassBlock(1, 2, free)), 4,
         wug::msg::SectionNotClosed("<1#1>", "</1#1>")},
        {"</course> inside a class", "<course>\n<1#1>\n" + free + "\n</course>\n", 4,
         wug::msg::SectionNotClosed("<1#1>", "</1#1>")},
        {"a header read like atoi", course("< 1# +2abc>\n"), 2, wug::msg::BadClassHeader("< 1# +2abc>")},
        {"a header without #", course("<1-1>\n"), 2, wug::msg::BadClassHeader("<1-1>")},
        {"grade 7", course("<7#1>\n"), 2, wug::msg::BadClassHeader("<7#1>")},
        {"class 0", course("<1#0>\n"), 2, wug::msg::BadClassHeader("<1#0>")},
        {"a leading zero", course("<1#01>\n"), 2, wug::msg::BadClassHeader("<1#01>")},
        {"a class number beyond any count", course("<1#99999999999>\n"), 2,
         wug::msg::BadClassHeader("<1#99999999999>")},
        {"a class twice", course(ClassBlock(1, 1, free) + ClassBlock(1, 1, free)), 9,
         wug::msg::RepeatedSection("<1#1>")},
        {"a day outside any class", course(free + "\n"), 2, wug::msg::LineOutsideClass()},
        {"a closing line outside any class", course("</1#1>\n"), 2, wug::msg::StrayEndTag("</1#1>")},
        {"</course> with a blank", "<course>\n</course> \n", 2, wug::msg::StrayEndTag("</course> ")},
        {"an empty file", "", 0, wug::msg::MissingCloseTag("</course>"), true},
        {"no </course>", "<course>\n" + ClassBlock(1, 1, free), 0, wug::msg::MissingCloseTag("</course>"),
         true},
    };
    for (const auto& k : cases) {
        auto read = Build(k.text);
        EXPECT_FALSE(read->IsValid()) << k.what;
        EXPECT_TRUE(read->IsReadDamaged()) << k.what;
        const std::vector<std::string> said {Damaged(k.line, k.damage)};
        EXPECT_EQ(dialog.Reports(), k.plainBox ? std::vector<std::string> {} : said) << k.what;
        EXPECT_EQ(dialog.Informs(), k.plainBox ? said : std::vector<std::string> {}) << k.what;
        dialog.Clear();
        EXPECT_FALSE(read->Load()) << k.what;
    }
}

// Text that is not GBK: a line that is not, a file re-encoded as UTF-8 and
// one saved with a byte-order mark.
TEST_F(CourseFileTest, TextThatIsNotGbkIsDamage)
{
    auto course = Build();
    std::string utf8 = "<course>\r\n" + FirstDayBlock(1, 1, Day({"T1#数学"})) + "</course>\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        int line;
        std::string damage;
    };
    const Case cases[] = {
        {"a line that is not GBK", "<course>\r\n<1#1>\r\n\tA#\xff\xff\t\r\n</1#1>\r\n</course>\r\n", 3,
         wug::msg::NotGbkText()},
        // Valid GBK byte for byte, but the file as a whole is UTF-8.
        {"the file in UTF-8", utf8, 0, "文件" + wug::msg::Utf8FileText()},
        {"a byte-order mark", "\xEF\xBB\xBF<course>\r\n</course>\r\n", 0,
         "文件" + wug::msg::ByteOrderMarkText()},
    };
    for (const auto& k : cases) {
        dialog.Clear();
        folder.WriteBytes("COURSE.txt", k.bytes);
        EXPECT_FALSE(course->Load()) << k.what;
        EXPECT_FALSE(course->IsValid()) << k.what;
        EXPECT_TRUE(course->IsReadDamaged()) << k.what;
        EXPECT_EQ(dialog.Reports(), std::vector<std::string> {Damaged(k.line, k.damage)}) << k.what;
    }
}

// Only a regular file is read: a pipe or a folder is refused at once, in
// words of its own, and counts as a timetable that must not be saved over.
TEST_F(CourseFileTest, SomethingOtherThanAFileIsRefused)
{
    auto course = Build();
    const std::filesystem::path path = folder.Path() / "COURSE.txt";
    for (const auto& [kind, make] : std::vector<std::pair<std::string, std::function<void()>>> {
             {"管道", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
             {"文件夹", [&] { std::filesystem::create_directory(path); }}}) {
        std::filesystem::remove(path);
        make();
        dialog.Clear();
        EXPECT_FALSE(course->Load()) << kind;
        EXPECT_TRUE(course->IsReadDamaged()) << kind;
        EXPECT_EQ(dialog.Reports(),
                  std::vector<std::string> {wug::msg::NotRegularFile(folder.PathOf("COURSE.txt"), kind)});
        EXPECT_NE(dialog.Reports()[0].find("不是普通文件"), std::string::npos);
    }
}

// A timetable read in part is never saved over the file it came from.
TEST_F(CourseFileTest, ATimetableReadInPartIsNotSaved)
{
    const std::string damaged =
        "<course>\n" + FirstDayBlock(1, 1, Day({"T1#数学"})) + "<1#2>\n" + Day() + "\n\n";
    auto course = Build(damaged);
    ASSERT_TRUE(course->IsReadDamaged());
    const std::string before = folder.ReadBytes("COURSE.txt");
    dialog.Clear();
    EXPECT_FALSE(course->Save(true));
    EXPECT_FALSE(course->Save(false));
    EXPECT_EQ(dialog.Reports(), std::vector<std::string>(2, wug::msg::PartlyRead(folder.PathOf("COURSE.txt"))));
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), before);
    EXPECT_FALSE(Exists("COURSE_1.txt"));

    // Read whole again, it may be saved.
    folder.Write("COURSE.txt", "<course>\n" + FirstDayBlock(1, 1, Day({"T1#数学"})) + "</course>\n");
    ASSERT_TRUE(course->Load());
    dialog.Clear();
    EXPECT_TRUE(course->Save(false));
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(CourseFileTest, BareLineFeedsReadLikeCarriageReturnLineFeeds)
{
    auto course = Build();
    folder.Write("COURSE.txt",
                 "<course>\n" + FirstDayBlock(1, 2, Day({"A#数学", "#", "C#体育"})) + "</course>\n",
                 false);
    ASSERT_TRUE(course->Load());
    EXPECT_EQ(Lessons(*course),
              (std::vector<Lesson> {{1, 2, 1, 1, "A", "数学"}, {1, 2, 1, 3, "C", "体育"}}));
}

TEST_F(CourseFileTest, LoadReplacesTheTimetableUnlessTheFileIsMissing)
{
    auto course = Build("<course>\n" + FirstDayBlock(1, 1, Day({"A#数学"})) + "</course>\n");
    course->SetLesson(1, 2, 1, 1, "X", "英语");
    folder.Write("COURSE.txt", "<course>\n" + FirstDayBlock(2, 1, Day({"B#体育"})) + "</course>\n");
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

TEST_F(CourseFileTest, TheReaderGivesUpAtTheNineHundredAndNinetyNinthCountedLine)
{
    school.classes = {20, 0, 0, 0, 0, 0}; // the file may hold classes beyond the counts
    // <course> and the day lines count, class headers and closing lines do
    // not: 199 classes fit, 200 do not.
    for (const auto& [classes, ok] : {std::pair {199, true}, std::pair {200, false}}) {
        std::string text = "<course>\n";
        for (int c = 1; c <= classes; ++c)
            text += ClassBlock(1, c, Day({"T1#数学"}));
        auto course = Build(text + "</course>\n");
        EXPECT_EQ(course->IsValid(), ok) << classes;
        EXPECT_EQ(dialog.Informs().size(), ok ? 0u : 1u) << classes;
        if (!ok) {
            EXPECT_EQ(dialog.Informs()[0].rfind(Damaged() + "\r\n", 0), 0u) << dialog.Informs()[0];
        }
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
                                                          + ")不是普通文件(是文件夹)"});
    EXPECT_FALSE(Exists("COURSE_1.txt"));
}

} // namespace
