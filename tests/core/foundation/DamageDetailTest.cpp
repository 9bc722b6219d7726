// What the damaged-file question says after "初始化失败" and
// "文件(…)可能被破坏": the line and what is wrong, for each kind of damage
// and each kind of reader that asks it.

#include "constraints/StudyOneself.h"
#include "foundation/Messages.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "foundation/SeededClock.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each case writes one damaged file into a temporary folder, lets a table read it with a scripted
// dialog, and compares the whole question with the expected text. The readers construct a table
// and drop it, because the constructor does the reading and asks through the dialog. Two tests
// outside the case list check that the timetable reports instead of asking, and that a file's path
// can be taken back out of a message.
struct SDamageCase {
    const char* name;
    const char* file;
    std::string text; // UTF-8, each LF written as CR LF
    std::function<void(IUserDialog&)> read;
    std::string detail; // the question's last line
    std::size_t cutBytes = 0; // bytes cut off the end of the file as written
};

void ReadTeachers(IUserDialog& dialog) { CTecher table(dialog); }
void ReadLessons(IUserDialog& dialog) { CCourse_Num table(dialog); }
void ReadSelfStudy(IUserDialog& dialog) { CStudyOneself table(dialog); }

// The closing tag is left out on purpose. A count of 2000 gives 2001 lines with the opening tag,
// numbered 100 to 2099, which is past the 1999 lines named in the expected detail.
std::string ManyTeacherLines(int count)
{
    std::string text = "<techerinfo>\n";
    for (int i = 0; i < count; ++i)
        text += "\t" + std::to_string(100 + i) + "\t张三\t1990\t男\t\n";
    return text;
}

// A static inside the function is built at the first call, so the list is ready when the suite
// below asks for it during registration.
const std::vector<SDamageCase>& Cases()
{
    static const std::vector<SDamageCase> cases = {
        {"cut in the middle of a line", "JSDAWH.txt",
         "<techerinfo>\n\t001\t张三\t1990\t男\t\n\t002\t李", ReadTeachers,
         "第3行不完整: 缺少结束标记</techerinfo>"},
        {"cut in the middle of a character", "JSDAWH.txt",
         "<techerinfo>\n\t001\t张三\t1990\t男\t\n\t002\t李", ReadTeachers,
         "第3行不完整: 缺少结束标记</techerinfo>", 1},
        {"a period grid cut in the middle of a character", "ZCKYS.txt",
         "<zxkys>\n<Level>\n1\n</Level>\n<zxk>\n\t第一节\t", ReadSelfStudy,
         "第6行不完整: 缺少结束标记</zxkys>", 2},
        {"cut between CR and LF", "JSDAWH.txt",
         "<techerinfo>\n\t001\t张三\t1990\t男\t\r", ReadTeachers,
         "第2行不完整: 缺少结束标记</techerinfo>"},
        {"ends after a whole line", "JSDAWH.txt", "<techerinfo>\n\t001\t张三\t1990\t男\t\n",
         ReadTeachers, "文件已结束, 缺少结束标记</techerinfo>"},
        {"closing tag before the opening one", "JSDAWH.txt",
         "\t001\t张三\t1990\t男\t\n</techerinfo>\n", ReadTeachers,
         "第2行: 缺少开始标记<techerinfo>"},
        {"opening tag with a trailing blank", "JSDAWH.txt",
         "<techerinfo> \n\t001\t张三\t1990\t男\t\n", ReadTeachers,
         "文件已结束, 缺少结束标记</techerinfo>"},
        {"no closing tag within the line limit", "JSDAWH.txt", ManyTeacherLines(2000),
         ReadTeachers, "前1999行里没有结束标记</techerinfo>"},
        {"a line with too few fields", "KSWH.txt", "<ksinfo>\n\t5\t5\t5\t\n</ksinfo>\n",
         ReadLessons, "第2行: 只有3项, 应有8项"},
        {"a line cut short of its counts", "KSWH.txt",
         "<ksinfo>\n\t5\t5\t5\t5\t6\t4\t6\t5\t\n\t5\t5\t5\t5", ReadLessons,
         "第3行不完整: 缺少结束标记</ksinfo>"},
        {"a period grid cut in the middle of a line", "ZCKYS.txt",
         "<zxkys>\n<Level>\n1\n</Level>\n<zxk>\n\t第一节\t", ReadSelfStudy,
         "第6行不完整: 缺少结束标记</zxkys>"},
    };
    return cases;
}

// Each case gets a new folder and dialog, so neither files nor questions carry over.
class DamageDetailTest : public ::testing::TestWithParam<SDamageCase> {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_P(DamageDetailTest, TheQuestionNamesTheLineAndWhatIsWrong)
{
    const SDamageCase& c = GetParam();
    folder.Write(c.file, c.text);
    if (c.cutBytes > 0) {
        // The cut is made on the bytes read back, since the text in the case differs from what is
        // written. cutBytes must not exceed the file's size: the unsigned subtraction would wrap
        // and substr would keep the whole file.
        const std::string bytes = folder.ReadBytes(c.file);
        folder.WriteBytes(c.file, bytes.substr(0, bytes.size() - c.cutBytes));
    }
    // Queued before the read, because the question comes while the table is being constructed.
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    c.read(dialog);
    const std::string start = "初始化失败\r\n文件(" + folder.PathOf(c.file) + ")可能被破坏";
    EXPECT_EQ(dialog.DamagedQuestions(), std::vector<std::string> {start + "\r\n" + c.detail});
}

INSTANTIATE_TEST_SUITE_P(EachKind, DamageDetailTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SDamageCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so "cut between CR and LF" becomes
                             // "cut_between_CR_and_LF". A case name with other punctuation would
                             // be refused.
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += ch == ' ' ? '_' : ch;
                             return name;
                         });

// The timetable file says its damage as a report of its own (it asks
// nothing), with the same detail for a file cut short.
TEST(DamageDetail, TimetableCutInTheMiddleOfALine)
{
    CTempDataFolder folder;
    folder.CopyExample("small");
    folder.Write("COURSE.txt", "<course>\n<1#1>\n\t001#语文");
    CScriptedDialog dialog;
    CSeededClock clock(1, 2026);
    CCourse course(dialog, clock);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::DamagedFile(folder.PathOf("COURSE.txt"), 0,
                                                              "第3行不完整: 缺少结束标记</course>")});
}

TEST(DamageDetail, TheQuestionGivesBackItsFile)
{
    const std::string path = "/school/database/JSDAWH.txt";
    EXPECT_EQ(wug::msg::DamagedFilePath(wug::msg::DamagedFile(path)), path);
    EXPECT_EQ(wug::msg::DamagedFilePath(wug::msg::DamagedFile(path, 3, "缺少开始标记<jsda>")), path);
    // A message of another kind gives an empty path even though it names a file, and so does the
    // bare damage phrase without one.
    EXPECT_EQ(wug::msg::DamagedFilePath(wug::msg::MissingFile(path)), "");
    EXPECT_EQ(wug::msg::DamagedFilePath("可能被破坏"), "");
}

} // namespace
