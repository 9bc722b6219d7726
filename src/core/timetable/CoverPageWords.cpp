/*
 * Builds the Chinese wording for classes, dates, periods and changes, so that pages sharing these
 * functions read alike. The longer texts are put together from the shorter ones: DateText extends
 * ShortDateText, and ChangeNote uses it with PeriodText.
 */
#include "timetable/CoverPageWords.h"


namespace wug::coverwords {

std::string ClassText(int grade, int classNo)
{
    std::string gradeName = CCoverRecords::GradeText(grade);
    // An empty grade name falls back to the digits, so the class can still be told apart.
    if (gradeName.empty())
        gradeName = std::to_string(grade);
    return gradeName + "(" + std::to_string(classNo) + ")班";
}

std::string WeekdayText(const SSchoolDate& date)
{
    static const char* const kWeekdays[] = {"星期一", "星期二", "星期三", "星期四",
                                            "星期五", "星期六", "星期日"};
    const int weekday = date.Weekday();
    // Weekdays run from 1 for Monday to 7 for Sunday; a number outside that range gives empty
    // text, and DateText then leaves out the space too.
    return weekday >= 1 && weekday <= 7 ? kWeekdays[weekday - 1] : "";
}

std::string DateText(const SSchoolDate& date)
{
    std::string text = std::to_string(date.year) + "年" + ShortDateText(date);
    const std::string weekday = WeekdayText(date);
    if (!weekday.empty())
        text += " " + weekday;
    return text;
}

std::string ShortDateText(const SSchoolDate& date)
{
    return std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

std::string PeriodText(int period)
{
    return "第" + std::to_string(period) + "节";
}

std::string KindMark(ECoverKind kind)
{
    switch (kind) {
    case ECoverKind::Substitute: return "代";
    case ECoverKind::Exchange: return "调";
    case ECoverKind::SelfStudy: return "自习";
    }
    return {};
}

std::string ChangeNote(const SCoverRecord& record, const NameOf& nameOf)
{
    // 代课 and 自习 get no note, which leaves the notice's last column blank for them.
    if (record.kind != ECoverKind::Exchange)
        return {};
    const std::string other = nameOf(record.coverId);
    return "与 " + other + " 对调: " + nameOf(record.teacherId) + " 改上 "
        + ShortDateText(record.otherDate) + " " + PeriodText(record.otherPeriod);
}

} // namespace wug::coverwords
