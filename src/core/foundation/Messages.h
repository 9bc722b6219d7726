#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The texts of the file messages that every reader and writer shares.
namespace wug::msg {

// "文件(<path>)不存在"
std::string MissingFile(const std::string& path);
// "初始化失败\r\n文件(<path>)可能被破坏"
std::string DamagedFile(const std::string& path);
// The same followed by what is wrong: "\r\n第<line>行: <what>", or
// "\r\n<what>" when no line is named (line 0).
std::string DamagedFile(const std::string& path, int line, const std::string& what);
// The path a damaged-file question names; empty for any other text.
std::string DamagedFilePath(const std::string& question);
// "创建文件(<path>)失败"
std::string CannotCreate(const std::string& path);
// The same with the reason the system gave, after a colon.
std::string CannotCreate(const std::string& path, const std::string& reason);
// A line that is not valid GBK, naming the file and the line.
std::string BadEncoding(const std::string& path, int line);
// Lines that are not valid GBK, shown in a form for the clerk to mend.
std::string MarkedLines(const std::string& path, const std::vector<int>& lines);
// A line too long to be a line of a data file.
std::string LineTooLong(const std::string& path, int line);
// The platform failed in the middle of reading.
std::string ReadFailed(const std::string& path);
// The platform failed in the middle of writing; the old file is kept.
// A class count above what a grade can have.
std::string TooManyClasses(const std::string& path, int line, const std::string& grade,
                           const std::string& count, int limit);
std::string WriteFailed(const std::string& path, const std::string& reason);

// --- what is wrong in a line of LTYS.txt (the double lessons) ---
// The lines that refuse the file, each "文件(<path>)第<line>行: <what>",
// then "请改正后再用".
std::string RefusedLines(const std::string& path,
                         const std::vector<std::pair<int, std::string>>& lines);
// A line of <count> that is not a tab, a subject and eight counts each
// followed by a tab (`found` fields, the subject's among them).
std::string DoubleCountFields(int counts, std::size_t found);
std::string DoubleSubjectEmpty();
std::string DoubleCountNotInteger(const std::string& subject, const std::string& column,
                                  const std::string& text);
std::string DoubleCountNegative(const std::string& subject, const std::string& column,
                                const std::string& text);
std::string DoubleSubjectRepeated(const std::string& subject, int firstLine);
// A line of <break> that is not a tab, a period and a tab.
std::string BreakFields(std::size_t found);
std::string BreakNotInteger(const std::string& text);
std::string BreakOutOfRange(const std::string& text, int first, int last);
std::string BreakAtMidday(int period);
std::string BreakRepeated(int period, int firstLine);
// --- what is wrong in a line of JSRKL.txt (a teacher's day) ---
// A line that is not a tab, then a key and its cap or a teacher's number
// and his two caps, each followed by a tab (`found` fields).
std::string DayCapFields(std::size_t found);
// A first field of a two-field line that is no key (`keys`: the keys).
std::string DayCapUnknownKey(const std::string& key, const std::string& keys);
// A cap (`what`: "每天最多", or the teacher's "017的连续最多") that is not
// an integer, or is negative.
std::string DayCapNotInteger(const std::string& what, const std::string& text);
std::string DayCapNegative(const std::string& what, const std::string& text);
// A key or a teacher listed again (`what`), first on `firstLine`.
std::string DayCapRepeated(const std::string& what, int firstLine);
// A teacher's number the teacher records do not have.
std::string DayCapUnknownTeacher(const std::string& teacherId, const std::string& teacherFile);

// --- what is wrong in a line of JSHC.txt (the exclusive teachers) ---
// A line that is not a tab and two teacher numbers each followed by a tab.
std::string ExclusiveFields(std::size_t found);
std::string ExclusiveUnknownTeacher(const std::string& teacherId);
std::string ExclusiveWithHimself(const std::string& teacherId);
std::string ExclusiveRepeated(const std::string& first, const std::string& second, int firstLine);
// A section the file has no place for, and the ones it has.
std::string UnknownSection(const std::string& startTag, const std::string& known);
// The reason a path that is not a regular file (a device, a pipe) is not
// written to.
std::string NotRegularFile();
// A text that cannot be written in GBK.
std::string NotEncodable(const std::string& path);

// Files written together, of which one could not be put in place after the
// others were: the next program to open the school finishes the change.
std::string WriteUnfinished(const std::string& path, const std::string& reason);

// What holds a school's lock, as its holder wrote it: the program, its
// process number, what it does and since when (any of them may be empty).
std::string LockHolder(const std::string& program, const std::string& pid,
                       const std::string& action, const std::string& since);
// The school is being written by another program (or by another part of
// this one): "这所学校的数据正在被另一个程序使用 (<holder>)".
std::string SchoolInUse(const std::string& holder, bool thisProgram);
// The lock file of the school cannot be made or locked.
std::string CannotLock(const std::string& path, const std::string& reason);
// A run's data files were changed by someone else while it ran.
std::string DataChangedDuringRun(const std::vector<std::string>& names);

// --- what keeps a file from being read ---
// "文件(<path>)第<line>行<what>", or "文件(<path>)<what>" for line 0.
std::string FileText(const std::string& path, int line, const std::string& what);
// Something other than a regular file where a data file should be:
// "文件(<path>)不是普通文件(是<kind>)".
std::string NotRegularFile(const std::string& path, const std::string& kind);
// A file the system would not open, with its reason.
std::string CannotOpen(const std::string& path, const std::string& reason);
// A data folder given that is something else: "(<path>)不是文件夹(是<kind>)",
// and one the system will not open, with its reason.
std::string NotAFolder(const std::string& path, const std::string& kind);
std::string FolderUnusable(const std::string& path, const std::string& reason);
// A line holding a NUL byte.
std::string NulByte(const std::string& path, int line);
// A file saved in UTF-8 rather than GBK, and one that begins with a
// byte-order mark.
std::string Utf8File(const std::string& path);
std::string ByteOrderMark(const std::string& path);
// The reasons above without the file, to follow a file or a line.
std::string NotGbkText();
std::string NulByteText();
std::string Utf8FileText();
std::string ByteOrderMarkText();
std::string TooLongText();

// A file that was read only in part is not written over with that part.
std::string PartlyRead(const std::string& path);

// --- what is wrong in a line of the dated files (QJDJ.txt, DKJL.txt, XL.txt) ---
// A field that should hold a date: "<what>(<text>)不是日期, 应写成2027-03-08这样",
// or "<what>是空的".
std::string BadDate(const std::string& what, const std::string& text);
// "结束日期(<to>)早于起始日期(<from>)"
std::string DateOrder(const std::string& from, const std::string& to);
// Periods of an absence that are not a list of periods 1 to 7.
std::string BadPeriods(const std::string& text, int last);
// A period that is not a number 1 to `last`.
std::string BadPeriod(const std::string& text, int last);
// A grade name that is none of the grades (listed as `known`).
std::string UnknownGrade(const std::string& text, const std::string& known);
std::string BadClassNumber(const std::string& text);
// A field that must not be empty: "<what>是空的".
std::string EmptyField(const std::string& what);
// A kind of change that is none of `known`.
std::string UnknownCoverKind(const std::string& text, const std::string& known);
// A 调课 without the other lesson, another kind with one, and an other
// lesson that does not read.
std::string ExchangeWithoutOther(const std::string& kind);
std::string OtherLessonNotExpected(const std::string& kind, const std::string& text);
std::string BadOtherLesson(const std::string& text);
// A change that needs its covering teacher and has "-".
std::string CoverTeacherMissing(const std::string& kind);
std::string CoverTeacherSame(const std::string& teacherId);
// A teacher number the teachers' file does not have.
std::string UnknownTeacher(const std::string& teacherId);
// A line of XL.txt that is neither a holiday nor a make-up day.
std::string CalendarLine(std::size_t found);
std::string NotHolidayWord(const std::string& text, const std::string& word);
std::string BadMakeUpWeekday(const std::string& text);
std::string MakeUpRepeated(const std::string& date, int firstLine);

// --- what is wrong in a damaged file (the <what> of DamagedFile) ---
std::string MissingOpenTag(const std::string& openTag);
// The file ends after a whole line, before its closing tag.
std::string MissingCloseTag(const std::string& closeTag);
// "缺少结束标记<closeTag>", for a file cut short (CutLine).
std::string NoCloseTag(const std::string& closeTag);
// The file ends in the middle of its line <line> (no line end after it):
// "第<line>行不完整: <what>", given as the whole detail (line 0 of
// DamagedFile), since it names its line itself.
std::string CutLine(int line, const std::string& what);
// A data line of `found` tab fields where the format has `expected`:
// "只有3项, 应有4项".
std::string LineLimitReached(int limit, const std::string& closeTag);
std::string FieldCount(std::size_t expected, std::size_t found);
std::string SurplusLine(std::size_t expected);
std::string NotInteger(const std::string& text);
std::string ValueCount(std::size_t expected, std::size_t found);
std::string SectionNotClosed(const std::string& startTag, const std::string& endTag);
std::string RowCount(const std::string& startTag, int expected, int found);
std::string DayCells(int expected, std::size_t found);
std::string LineOutsideSection();
std::string RepeatedSection(const std::string& startTag);
std::string StrayEndTag(const std::string& endTag);
std::string LevelLines(int found);
std::string MissingSection(const std::string& startTag);
std::string BlankLine();
std::string ExpectedLine(const std::string& expected);
std::string BadClassHeader(const std::string& line);
std::string DayRows(int expected, int found);
std::string PeriodCells(int expected, std::size_t found);
std::string CellWithoutHash(int period);
std::string LineOutsideClass();
std::string TooManyLines(int limit);

} // namespace wug::msg
