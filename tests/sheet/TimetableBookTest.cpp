/*
 * Builds a timetable book from a small filled course and checks which sheets come out, in what
 * order and with what in their cells. A test calls Fill() when it needs lessons, then Build() with
 * a scope and the grade, class or teacher that goes with it, and reads the result through
 * Sheets(), Overview() and SheetCount(). The same book is built several times in a row, so a
 * successful Build must replace what the one before it left. Refused builds are judged by a part
 * of their message.
 */
#include "SheetTestSupport.h"

#include "TimetableBook.h"

#include <vector>

namespace {

using sheet_test::SheetTest;
using EScope = CTimetableBook::EScope;

// Puts the overview's name first when there is one, then the sheets in book order, so one
// comparison checks both which sheets exist and how they are ordered.
std::vector<std::string> Names(const CTimetableBook& book)
{
    std::vector<std::string> names;
    if (book.Overview())
        names.push_back(book.Overview()->name);
    for (const auto& sheet : book.Sheets())
        names.push_back(sheet.name);
    return names;
}

TEST_F(SheetTest, ClassSheetsShowSubjectAndTeacher)
{
    Fill();
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::Class, 1, 2, {}, error)) << error;
    ASSERT_EQ(Names(book), std::vector<std::string>({"初一(2)"}));
    const STimetableSheet& sheet = book.Sheets()[0];
    EXPECT_EQ(sheet.caption, "初一(2)");
    // The week is indexed from zero, day first and then period: [0][0] is Monday's first lesson,
    // [4][6] Friday's seventh.
    EXPECT_EQ(sheet.week[0][0].line1, "数学");
    EXPECT_EQ(sheet.week[0][0].line2, "张伟");
    EXPECT_EQ(sheet.week[4][6].line1, "语文");
    EXPECT_EQ(sheet.week[1][1].line1, "自习"); // a free period, as printed
    EXPECT_EQ(sheet.week[1][1].line2, "");

    ASSERT_TRUE(book.Build(*course, EScope::Grade, 2, 0, {}, error));
    EXPECT_EQ(Names(book), std::vector<std::string>({"初二总表", "初二(1)"}));
    EXPECT_EQ(book.Sheets()[0].week[3][5].line1, "音乐");
    EXPECT_EQ(book.Sheets()[0].week[3][5].line2, ""); // no record, no name

    ASSERT_TRUE(book.Build(*course, EScope::AllClasses, 0, 0, {}, error));
    EXPECT_EQ(Names(book), std::vector<std::string>({"全校总表", "初一(1)", "初一(2)", "初二(1)"}));
    const SOverviewSheet& overview = *book.Overview();
    EXPECT_EQ(overview.classes, std::vector<std::string>({"初一(1)", "初一(2)", "初二(1)"}));
    ASSERT_EQ(overview.weeks.size(), 3u);
    // In the overview the class comes before day and period: [0][2][4] is 初一(1) on Wednesday,
    // fifth period.
    EXPECT_EQ(overview.weeks[0][2][4].line1, "数学");
    EXPECT_EQ(overview.weeks[2][1][3].line2, "王芳");
    // The overview counts as a sheet here: one overview and three class sheets make 4.
    EXPECT_EQ(book.SheetCount(), 4);
}

TEST_F(SheetTest, TeacherSheetsShowClassAndSubject)
{
    Fill();
    CTimetableBook book;
    std::string error;
    ASSERT_TRUE(book.Build(*course, EScope::AllTeachers, 0, 0, {}, error)) << error;
    // In the order the teachers are first met; the two 张伟 told apart.
    EXPECT_EQ(Names(book),
              std::vector<std::string>({"王芳", "张伟(T2)", "张伟(T3)", "T9"}));
    EXPECT_FALSE(book.Overview());
    const STimetableSheet& wang = book.Sheets()[0];
    EXPECT_EQ(wang.caption, "王芳");
    EXPECT_EQ(wang.week[0][0].line1, "初一(1)");
    EXPECT_EQ(wang.week[0][0].line2, "语文");
    EXPECT_EQ(wang.week[1][3].line1, "初二(1)");
    EXPECT_EQ(wang.week[2][4].line1, ""); // not his lesson: left empty
    EXPECT_EQ(wang.week[1][1].line1, "");

    // The teachers of 初二, with their lessons there only.
    ASSERT_TRUE(book.Build(*course, EScope::GradeTeachers, 2, 0, {}, error)) << error;
    EXPECT_EQ(Names(book), std::vector<std::string>({"王芳", "T9"}));
    EXPECT_EQ(book.Sheets()[0].week[1][3].line1, "初二(1)");
    // Monday's first lesson is with 初一(1), so it drops out of a book made for grade 2.
    EXPECT_EQ(book.Sheets()[0].week[0][0].line1, "");

    ASSERT_TRUE(book.Build(*course, EScope::Teacher, 0, 0, "T2", error));
    ASSERT_EQ(book.SheetCount(), 1);
    // Alone in the book, the name needs no number after it to be told apart.
    EXPECT_EQ(book.Sheets()[0].name, "张伟");
    EXPECT_EQ(book.Sheets()[0].week[2][4].line1, "初一(1)");
    EXPECT_EQ(book.Sheets()[0].week[0][0].line1, "初一(2)");
}

TEST_F(SheetTest, NothingToExportIsSaid)
{
    CTimetableBook book;
    std::string error;
    EXPECT_FALSE(book.Build(*course, EScope::AllClasses, 0, 0, {}, error));
    EXPECT_NE(error.find("空的"), std::string::npos) << error;
    EXPECT_EQ(book.SheetCount(), 0);

    Fill();
    struct SCase {
        EScope scope;
        int grade;
        int classNo;
        std::string teacher;
        std::string said;
    };
    const SCase cases[] = {
        {EScope::Class, 1, 9, {}, "没有初一9班"},
        {EScope::Grade, 3, 0, {}, "没有初三的班级"},
        {EScope::Teacher, 0, 0, "T7", "没有编号为(T7)的教师"},
    };
    for (const SCase& c : cases) {
        // Emptied before each case, so a message from the case before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(book.Build(*course, c.scope, c.grade, c.classNo, c.teacher, error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

} // namespace
