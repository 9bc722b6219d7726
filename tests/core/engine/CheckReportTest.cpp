// A file that could not be read whole is a finding of the check report:
// the file the reading's message names, the line when it names one, the
// message on one line as check prints it.
#include "engine/CheckReport.h"

#include <gtest/gtest.h>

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
        SCase {"有数据文件不能读入", "", 0, "有数据文件不能读入"}));

} // namespace
