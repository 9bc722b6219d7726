#pragma once

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <functional>
#include <string>

// The words the cover pages (notices, the day's board, the dated week
// pages) and the daily form write: one place for each.
namespace wug::coverwords {

// A teacher's name by number; the number itself when he has no record.
using NameOf = std::function<std::string(const std::string& teacherId)>;

// "初二(4)班"; the grade's number when it names none.
std::string ClassText(int grade, int classNo);
// "2027年3月8日 星期一"
std::string DateText(const SSchoolDate& date);
// "3月8日"
std::string ShortDateText(const SSchoolDate& date);
// "星期一" … "星期日"; empty for a date that is no date.
std::string WeekdayText(const SSchoolDate& date);
// "第3节"
std::string PeriodText(int period);
// The mark a changed lesson carries in a cell: 代, 调, 自习.
std::string KindMark(ECoverKind kind);
// What a change says beside its lesson on the notices and the board: for
// 调课 whose lesson it trades with ("与 李四 对调: 李四 改上 3月10日 第2节").
std::string ChangeNote(const SCoverRecord& record, const NameOf& nameOf);

} // namespace wug::coverwords
