// A file that could not be read whole is a finding of the check report:
// the file the reading's message names, the line when it names one, the
// message on one line as check prints it.
#include "engine/CheckReport.h"
#include "engine/DataSet.h"
#include "foundation/Messages.h"
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct SCase {
    const char* said;  // the reading's message
    const char* file;  // the file of the finding
    int line;          // its line
    const char* shown; // the finding's text
};

class CheckReportReadProblem : public testing::TestWithParam<SCase> {};

TEST_P(CheckReportReadProblem, NamesTheFileAndTheLine)
{
    const SCase& c = GetParam();
    const CCheckReport::SLine finding = CCheckReport::ReadProblem(c.said);
    EXPECT_EQ(finding.kind, CCheckReport::SLine::EKind::Problem);
    EXPECT_EQ(finding.file, c.file);
    EXPECT_EQ(finding.line, c.line);
    EXPECT_EQ(finding.text, c.shown);
    EXPECT_EQ(finding.Printed(), std::string("  问题: ") + c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CheckReportReadProblem,
    testing::Values(
        SCase {"初始化失败\r\n文件(/s/database/JSDAWH.txt)可能被破坏\r\n文件已结束, 缺少结束标记</techerinfo> (终止)",
               "JSDAWH.txt", 0,
               "初始化失败 文件(/s/database/JSDAWH.txt)可能被破坏 文件已结束, 缺少结束标记</techerinfo> (终止)"},
        SCase {"文件(/s/database/JSDAWH.txt)第60行不是有效的GBK编码", "JSDAWH.txt", 60,
               "文件(/s/database/JSDAWH.txt)第60行不是有效的GBK编码"},
        // The line after the file's name, not a number before it.
        SCase {"第2次: 文件(/s/第3行/LTYS.txt)第6行: 物理高二(理)的连堂次数(x)不是整数", "LTYS.txt", 6,
               "第2次: 文件(/s/第3行/LTYS.txt)第6行: 物理高二(理)的连堂次数(x)不是整数"},
        SCase {"文件(/s/database/GDKC.txt)不是普通文件(是管道)", "GDKC.txt", 0,
               "文件(/s/database/GDKC.txt)不是普通文件(是管道)"},
        SCase {"有数据文件不能读入", "", 0, "有数据文件不能读入"},
        SCase {"文件(/s/database/DKJL.txt)第3行: 节次(9)不是1到7的数\r\n请改正后再用", "DKJL.txt", 3,
               "文件(/s/database/DKJL.txt)第3行: 节次(9)不是1到7的数 请改正后再用"}));

// The dated files of the daily cover are checked with the others: one that
// cannot be taken is named as a file check cannot read, an unknown teacher
// in one is named with its line; without them the check says what it said.
class CheckReportDatedFiles : public testing::Test {
protected:
    CheckReportDatedFiles() { folder.CopyExample("school"); }

    bool Says(const CCheckReport& report, const std::string& text) const
    {
        const auto& lines = report.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const CCheckReport::SLine& line) { return line.text == text; });
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    CFakeClock clock;
};

TEST_F(CheckReportDatedFiles, WithoutThemNothingChanges)
{
    const CDataSet data(dialog, clock);
    const CCheckReport report(data, dialog, clock);
    EXPECT_EQ(report.Status(), CCheckReport::EStatus::Sound) << report.Text();
    EXPECT_EQ(report.Text().find("调代课"), std::string::npos) << report.Text();
}

TEST_F(CheckReportDatedFiles, ABadLineIsNamedAsAFileThatCannotBeRead)
{
    folder.Write(CCoverRecords::kFileName, "<dkjl>\n"
                                           "\t2027-03-08\t3\t初二\t4\t数学\t001\t002\t代课\t\t\n"
                                           "\t2027-03-08\t9\t初二\t4\t数学\t001\t002\t代课\t\t\n"
                                           "</dkjl>\n");
    const CDataSet data(dialog, clock);
    const CCheckReport report(data, dialog, clock);
    EXPECT_EQ(report.Status(), CCheckReport::EStatus::Unread);
    EXPECT_FALSE(report.MayStart());
    EXPECT_EQ(report.Text().find("调代课:"), std::string::npos) << report.Text();
    const auto findings = report.Findings();
    ASSERT_EQ(findings.size(), 1U) << report.Text();
    EXPECT_EQ(findings[0].kind, CCheckReport::SLine::EKind::Problem);
    EXPECT_EQ(findings[0].file, CCoverRecords::kFileName);
    EXPECT_EQ(findings[0].line, 3);
    EXPECT_NE(findings[0].text.find(wug::msg::BadPeriod("9", 7)), std::string::npos) << findings[0].text;
}

TEST_F(CheckReportDatedFiles, AnUnknownTeacherIsNamedWithItsLine)
{
    folder.Write(CAbsences::kFileName, "<qjdj>\n\t2027-03-08\t2027-03-09\t001\t1-7\t病假\t\n</qjdj>\n");
    folder.Write(CCoverRecords::kFileName, "<dkjl>\n"
                                           "\t2027-03-08\t3\t初二\t4\t数学\t001\t002\t代课\t\t\n"
                                           "\t2027-03-08\t5\t初二\t4\t数学\t001\t999\t代课\t\t\n"
                                           "</dkjl>\n");
    const CDataSet data(dialog, clock);
    const CCheckReport report(data, dialog, clock);
    EXPECT_TRUE(Says(report, "调代课: 请假 1条, 调代课 2条")) << report.Text();
    const auto findings = report.Findings();
    ASSERT_EQ(findings.size(), 1U) << report.Text();
    EXPECT_EQ(findings[0].file, CCoverRecords::kFileName);
    EXPECT_EQ(findings[0].line, 3);
    EXPECT_EQ(findings[0].text, "DKJL.txt 第3行: " + wug::msg::UnknownTeacher("999"));
    // The timetable's runs do not use the records: a run may start.
    EXPECT_TRUE(report.MayStart());
    EXPECT_TRUE(dialog.Reports().empty());
}

} // namespace
