#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The school vocabulary: grades, subjects, days and periods.
namespace wug {

inline constexpr std::string_view GradeList = "初一,初二,初三,高一,高二,高三";
inline constexpr std::string_view SubjectList =
    "政治,语文,数学,英语,物理,化学,生物,历史,地理,体育,音乐,美术,微机,劳技,";
inline constexpr std::string_view SubjectRanking =
    "数学,物理,英语,化学,语文,政治,生物,历史,地理,体育,音乐,美术,微机,劳技,";

inline constexpr int kGradeCount = 6;
inline constexpr int kDayCount = 5;
inline constexpr int kPeriodCount = 7;
// The periods of a week.
inline constexpr int kSlotCount = kDayCount * kPeriodCount;
// Periods 1 to 4 are the morning's; the midday break lies between 4 and 5.
inline constexpr int kMorningPeriods = 4;
// Whether (day, period) names a period of the week.
inline constexpr bool IsSlot(int day, int period)
{
    return day >= 1 && day <= kDayCount && period >= 1 && period <= kPeriodCount;
}
// Limits set at this level or above bind a generation run; lower levels
// are wishes the run does not look at.
inline constexpr int kBindingLevel = 1;
// The subject taught once a week as a double lesson.
inline constexpr char kDoubleLessonSubject[] = "语文";
// The subjects whose classes at one time are limited (QTYS.txt).
inline constexpr char kPESubject[] = "体育";
inline constexpr char kMusicSubject[] = "音乐";

// The periods of a week as bits: day d, period p is bit (d - 1) * 7 + (p - 1).
using WeekMask = std::uint64_t;
inline constexpr WeekMask kWholeWeek = (WeekMask {1} << (kDayCount * kPeriodCount)) - 1;
inline constexpr WeekMask SlotBit(int day, int period)
{
    return WeekMask {1} << ((day - 1) * kPeriodCount + (period - 1));
}
// Every period of a day.
inline constexpr WeekMask DayMask(int day)
{
    return ((WeekMask {1} << kPeriodCount) - 1) << ((day - 1) * kPeriodCount);
}
// The periods for which allows(day, period) is true.
template <class Allows>
WeekMask WeekMaskOf(Allows allows)
{
    WeekMask mask = 0;
    for (int day = 1; day <= kDayCount; ++day)
        for (int period = 1; period <= kPeriodCount; ++period)
            if (allows(day, period))
                mask |= SlotBit(day, period);
    return mask;
}
// Rank of a subject that is in no ranking list.
inline constexpr int kUnrankedSubject = 99;

// Splits a comma list: append one comma; while text remains, the next entry
// is the text before the first comma, and every occurrence of that entry
// followed by a comma is removed from the rest. A list that ends in a comma
// yields a last, empty entry.
std::vector<std::string> SplitList(std::string_view text);

// "星期一" … "星期五" for days 1..5; empty for any other number.
std::string DayName(int day);
// "第一节" … "第七节" for periods 1..7; empty for any other number.
std::string PeriodName(int period);
// "第四、五节": two periods of 1..7 named together.
std::string PeriodPairName(int first, int second);

// The eight lesson-count columns: 初一, 初二, 初三, 高一, 高二(理), 高二(文),
// 高三(理), 高三(文).
const std::vector<std::string>& LessonColumnLabels();

} // namespace wug
