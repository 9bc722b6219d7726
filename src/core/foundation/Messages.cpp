#include "foundation/Messages.h"

#include "foundation/GbkCodec.h"
#include "foundation/Vocabulary.h"

namespace wug::msg {

std::string MissingFile(const std::string& path)
{
    return "文件(" + path + ")不存在";
}

std::string DamagedFile(const std::string& path)
{
    return "初始化失败\r\n文件(" + path + ")可能被破坏";
}

std::string DamagedFile(const std::string& path, int line, const std::string& what)
{
    std::string text = DamagedFile(path) + "\r\n";
    if (line > 0)
        text += "第" + std::to_string(line) + "行: ";
    return text + what;
}

std::string DamagedFilePath(const std::string& question)
{
    const std::string start = DamagedFile("");
    const std::string open = start.substr(0, start.find(')'));
    const std::string close = start.substr(open.size());
    if (question.rfind(open, 0) != 0)
        return {};
    const std::size_t end = question.find(close, open.size());
    if (end == std::string::npos)
        return {};
    return question.substr(open.size(), end - open.size());
}

std::string CannotCreate(const std::string& path)
{
    return "创建文件(" + path + ")失败";
}

std::string CannotCreate(const std::string& path, const std::string& reason)
{
    std::string text = CannotCreate(path);
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

std::string BadEncoding(const std::string& path, int line)
{
    return FileText(path, line, NotGbkText());
}

std::string MarkedLines(const std::string& path, const std::vector<int>& lines)
{
    std::string numbers;
    for (const int line : lines)
        numbers += (numbers.empty() ? "" : "、") + std::to_string(line);
    return "文件(" + path + ")第" + numbers + "行不是有效的GBK编码\r\n读不出的字节显示为"
        + CGbkCodec::kMark + ", 请改正后存储";
}

std::string LineTooLong(const std::string& path, int line)
{
    return FileText(path, line, TooLongText());
}

std::string ReadFailed(const std::string& path)
{
    return "读取文件(" + path + ")失败";
}

std::string TooManyClasses(const std::string& path, int line, const std::string& grade,
                           const std::string& count, int limit)
{
    return "文件(" + path + ")第" + std::to_string(line) + "行: " + grade + "的班级数" + count
        + "超过了每个年级最多的" + std::to_string(limit) + "个班,请改正后再用";
}

std::string WriteFailed(const std::string& path, const std::string& reason)
{
    std::string text = "写入文件(" + path + ")失败";
    if (!reason.empty())
        text += ": " + reason;
    return text + "\r\n原文件保持不变";
}

std::string RefusedLines(const std::string& path,
                         const std::vector<std::pair<int, std::string>>& lines)
{
    std::string text;
    for (const auto& [line, what] : lines)
        text += "文件(" + path + ")第" + std::to_string(line) + "行: " + what + "\r\n";
    return text + "请改正后再用";
}

std::string DoubleCountFields(int counts, std::size_t found)
{
    return "应为科目名和" + std::to_string(counts) + "个连堂次数, 行首一个Tab, 每项后面一个Tab; 这一行有"
        + std::to_string(found) + "项";
}

std::string DoubleSubjectEmpty()
{
    return "科目名是空的";
}

std::string DoubleCountNotInteger(const std::string& subject, const std::string& column,
                                  const std::string& text)
{
    return subject + column + "的连堂次数(" + text + ")不是整数";
}

std::string DoubleCountNegative(const std::string& subject, const std::string& column,
                                const std::string& text)
{
    return subject + column + "的连堂次数(" + text + ")不能是负数";
}

std::string DoubleSubjectRepeated(const std::string& subject, int firstLine)
{
    return subject + "重复出现, 第" + std::to_string(firstLine) + "行已有" + subject;
}

std::string BreakFields(std::size_t found)
{
    return "每行应为一个节次, 前后各一个Tab; 这一行有" + std::to_string(found) + "项";
}

std::string BreakNotInteger(const std::string& text)
{
    return "课间的节次(" + text + ")不是整数";
}

std::string BreakOutOfRange(const std::string& text, int first, int last)
{
    return "课间的节次(" + text + ")应在" + std::to_string(first) + "到" + std::to_string(last) + "之间";
}

std::string BreakAtMidday(int period)
{
    return "课间的节次不能是" + std::to_string(period) + ": 第" + std::to_string(period)
        + "节之后是午休, 连堂本来就不跨过午休";
}

std::string BreakRepeated(int period, int firstLine)
{
    return "课间的节次" + std::to_string(period) + "重复出现, 第" + std::to_string(firstLine) + "行已有";
}

std::string DayCapFields(std::size_t found)
{
    return "应为每天最多或连续最多和节数, 或教师编号和两个节数, 行首一个Tab, 每项后面一个Tab; 这一行有"
        + std::to_string(found) + "项";
}

std::string DayCapUnknownKey(const std::string& key, const std::string& keys)
{
    return "不认识的项(" + key + "), 只能是" + keys;
}

std::string DayCapNotInteger(const std::string& what, const std::string& text)
{
    return what + "的节数(" + text + ")不是整数";
}

std::string DayCapNegative(const std::string& what, const std::string& text)
{
    return what + "的节数(" + text + ")不能是负数";
}

std::string DayCapRepeated(const std::string& what, int firstLine)
{
    return what + "重复出现, 第" + std::to_string(firstLine) + "行已有" + what;
}

std::string DayCapUnknownTeacher(const std::string& teacherId, const std::string& teacherFile)
{
    return "教师编号" + teacherId + "不在教师档案(" + teacherFile + ")中";
}

std::string ExclusiveFields(std::size_t found)
{
    return "应为两个教师编号, 行首一个Tab, 每项后面一个Tab; 这一行有" + std::to_string(found) + "项";
}

std::string ExclusiveUnknownTeacher(const std::string& teacherId)
{
    return "教师档案里没有编号为" + teacherId + "的教师";
}

std::string ExclusiveWithHimself(const std::string& teacherId)
{
    return "两个编号都是" + teacherId + ", 一位教师不能与自己互斥";
}

std::string ExclusiveRepeated(const std::string& first, const std::string& second, int firstLine)
{
    return first + "与" + second + "重复出现, 第" + std::to_string(firstLine) + "行已有这两位教师";
}

std::string UnknownSection(const std::string& startTag, const std::string& known)
{
    return startTag + "不是这个文件的一段, 这个文件只有" + known;
}

std::string NotRegularFile()
{
    return "不是普通文件(设备或管道)";
}

std::string NotEncodable(const std::string& path)
{
    return "文件(" + path + ")的内容含有GBK不能表示的字符,未能存储";
}

std::string WriteUnfinished(const std::string& path, const std::string& reason)
{
    return "写入文件(" + path + ")失败: " + reason + "\r\n下次打开这所学校时将完成这次改动";
}

std::string LockHolder(const std::string& program, const std::string& pid,
                       const std::string& action, const std::string& since)
{
    std::string text = program.empty() ? std::string("不明的程序") : program;
    if (!pid.empty())
        text += ", 进程" + pid;
    if (!action.empty())
        text += ", " + action;
    if (!since.empty())
        text += ", 开始于" + since;
    return text;
}

std::string SchoolInUse(const std::string& holder, bool thisProgram)
{
    if (thisProgram)
        return "这所学校的数据正在被本程序的另一项工作使用 (" + holder + "), 请等它结束后再试";
    return "这所学校的数据正在被另一个程序使用 (" + holder + "), 请等它结束后再试";
}

std::string CannotLock(const std::string& path, const std::string& reason)
{
    return "不能锁定学校的数据: " + CannotCreate(path, reason);
}

std::string DataChangedDuringRun(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : "、") + name;
    return "数据文件(" + list + ")在排课期间被改动, 未存盘";
}

std::string FileText(const std::string& path, int line, const std::string& what)
{
    std::string text = "文件(" + path + ")";
    if (line > 0)
        text += "第" + std::to_string(line) + "行";
    return text + what;
}

std::string NotRegularFile(const std::string& path, const std::string& kind)
{
    return "文件(" + path + ")不是普通文件(是" + kind + ")";
}

std::string CannotOpen(const std::string& path, const std::string& reason)
{
    return "文件(" + path + ")不能打开: " + reason;
}

std::string NotAFolder(const std::string& path, const std::string& kind)
{
    return "数据文件夹(" + path + ")不是文件夹(是" + kind + ")";
}

std::string FolderUnusable(const std::string& path, const std::string& reason)
{
    return "数据文件夹(" + path + ")不能打开: " + reason;
}

std::string NulByte(const std::string& path, int line)
{
    return FileText(path, line, NulByteText());
}

std::string Utf8File(const std::string& path)
{
    return FileText(path, 0, Utf8FileText());
}

std::string ByteOrderMark(const std::string& path)
{
    return FileText(path, 0, ByteOrderMarkText());
}

std::string NotGbkText()
{
    return "不是有效的GBK编码";
}

std::string NulByteText()
{
    return "含有空字节(NUL), 不是文本";
}

std::string Utf8FileText()
{
    return "是UTF-8编码的, 不是GBK编码; 请用GBK(ANSI)编码另存后再用";
}

std::string ByteOrderMarkText()
{
    return "开头有UTF-8的字节顺序标记(BOM), 不是GBK编码; 请用GBK(ANSI)编码另存后再用";
}

std::string TooLongText()
{
    return "过长";
}

std::string PartlyRead(const std::string& path)
{
    return "文件(" + path + ")没有完整读入, 不能存盘: 存盘会丢掉其中没有读入的部分";
}

std::string BadDate(const std::string& what, const std::string& text)
{
    if (text.empty())
        return what + "是空的";
    return what + "(" + text + ")不是日期, 应写成2027-03-08这样";
}

std::string DateOrder(const std::string& from, const std::string& to)
{
    return "结束日期(" + to + ")早于起始日期(" + from + ")";
}

std::string BadPeriods(const std::string& text, int last)
{
    return "节次(" + text + ")不对, 应为1到" + std::to_string(last)
        + "的节次, 每节只写一次, 如1-7、5-7、2,3";
}

std::string BadPeriod(const std::string& text, int last)
{
    return "节次(" + text + ")不是1到" + std::to_string(last) + "的数";
}

std::string UnknownGrade(const std::string& text, const std::string& known)
{
    return "年级(" + text + ")不是" + known + "之一";
}

std::string BadClassNumber(const std::string& text)
{
    return "班号(" + text + ")不是正整数";
}

std::string EmptyField(const std::string& what)
{
    return what + "是空的";
}

std::string UnknownCoverKind(const std::string& text, const std::string& known)
{
    return "类别(" + text + ")不是" + known + "之一";
}

std::string ExchangeWithoutOther(const std::string& kind)
{
    return kind + "缺少另一节课的日期和节次, 应写成2027-03-10,2这样";
}

std::string OtherLessonNotExpected(const std::string& kind, const std::string& text)
{
    return kind + "不应有另一节课的日期和节次(" + text + ")";
}

std::string BadOtherLesson(const std::string& text)
{
    return "另一节课(" + text + ")不对, 应写成2027-03-10,2这样";
}

std::string CoverTeacherMissing(const std::string& kind)
{
    return kind + "缺少代课教师的编号";
}

std::string CoverTeacherSame(const std::string& teacherId)
{
    return "代课教师就是任课教师(编号" + teacherId + ")";
}

std::string UnknownTeacher(const std::string& teacherId)
{
    return "教师编号(" + teacherId + ")不在教师档案中";
}

std::string CalendarLine(std::size_t found)
{
    return "应为\"起始日期 结束日期 放假\"或\"日期 星期一…星期五\", 行首一个Tab, 每项后面一个Tab; 这一行有"
        + std::to_string(found) + "项";
}

std::string NotHolidayWord(const std::string& text, const std::string& word)
{
    return "放假一行的第三项应为" + word + ", 这里是(" + text + ")";
}

std::string BadMakeUpWeekday(const std::string& text)
{
    return "调休日应上星期一到星期五中一天的课, 这里是(" + text + ")";
}

std::string MakeUpRepeated(const std::string& date, int firstLine)
{
    return "调休日" + date + "在第" + std::to_string(firstLine) + "行已有";
}

std::string MissingOpenTag(const std::string& openTag)
{
    return "缺少开始标记" + openTag;
}

std::string MissingCloseTag(const std::string& closeTag)
{
    return "文件已结束, " + NoCloseTag(closeTag);
}

std::string NoCloseTag(const std::string& closeTag)
{
    return "缺少结束标记" + closeTag;
}

std::string CutLine(int line, const std::string& what)
{
    return "第" + std::to_string(line) + "行不完整: " + what;
}

std::string LineLimitReached(int limit, const std::string& closeTag)
{
    return "前" + std::to_string(limit) + "行里没有结束标记" + closeTag;
}

std::string FieldCount(std::size_t expected, std::size_t found)
{
    return (found < expected ? "只有" : "有") + std::to_string(found) + "项, 应有"
        + std::to_string(expected) + "项";
}

std::string SurplusLine(std::size_t expected)
{
    return "只应有" + std::to_string(expected) + "行数据, 这一行多余";
}

std::string NotInteger(const std::string& text)
{
    return "(" + text + ")不是整数";
}

std::string ValueCount(std::size_t expected, std::size_t found)
{
    return "应有" + std::to_string(expected) + "个数值, 这里有" + std::to_string(found) + "个";
}

std::string SectionNotClosed(const std::string& startTag, const std::string& endTag)
{
    return startTag + "没有结束标记" + endTag;
}

std::string RowCount(const std::string& startTag, int expected, int found)
{
    return startTag + "应有" + std::to_string(expected) + "行, 这里有" + std::to_string(found) + "行";
}

std::string DayCells(int expected, std::size_t found)
{
    return "应有星期一到星期五" + std::to_string(expected) + "格, 这一行有"
        + std::to_string(found) + "格";
}

std::string LineOutsideSection()
{
    return "这一行不在任何一段之内";
}

std::string RepeatedSection(const std::string& startTag)
{
    return startTag + "重复出现";
}

std::string StrayEndTag(const std::string& endTag)
{
    return "多余的结束标记" + endTag;
}

std::string LevelLines(int found)
{
    return "<Level>里应只有一行约束级别, 这里有" + std::to_string(found) + "行";
}

std::string MissingSection(const std::string& startTag)
{
    return "缺少" + startTag + "一段";
}

std::string BlankLine()
{
    return "空行";
}

std::string ExpectedLine(const std::string& expected)
{
    return "应为" + expected;
}

std::string BadClassHeader(const std::string& line)
{
    return "(" + line + ")不是班级的开始标记<年级#班>";
}

std::string DayRows(int expected, int found)
{
    return "每个班应有" + std::to_string(expected) + "天, 这里有" + std::to_string(found) + "天";
}

std::string PeriodCells(int expected, std::size_t found)
{
    return "每天应有" + std::to_string(expected) + "节, 这一行有" + std::to_string(found) + "节";
}

std::string CellWithoutHash(int period)
{
    const std::string name = wug::PeriodName(period);
    return (name.empty() ? "第" + std::to_string(period) + "节" : name) + "没有#";
}

std::string LineOutsideClass()
{
    return "这一行不在任何班级之内";
}

std::string TooManyLines(int limit)
{
    return "超过了" + std::to_string(limit) + "行";
}

} // namespace wug::msg
