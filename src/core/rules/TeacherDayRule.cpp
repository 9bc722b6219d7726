/*
 * Judges a teacher's day by two caps, lessons in the day and lessons in a row, with the day held
 * as a bit set of periods. CapsOf fetches the caps, TeacherDay collects the set from the
 * timetable, and Keeps decides for Allows, AllowsOneMore, DayRefusal and DayRoom. EncodeDay states
 * the same limits as clauses, so a change to how a row is counted must be made there as well as in
 * LongestRow and RowTooLong. No state is kept between calls.
 */
#include "rules/TeacherDayRule.h"

#include "constraints/TeacherDayCaps.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/ClauseSink.h"
#include "schooldata/Techer.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/PlacementRules.h"

#include <bit>
#include <map>

// CapsOf copies the placement rules' numbers as they come, and the tests here read kNoCap as no
// cap. If the two constants differed, an unset cap could pass for a real one.
static_assert(CTeacherDayRule::kNoCap == CPlacementRules::kNoCap);

namespace {

using DayPeriods = CTeacherDayRule::DayPeriods;

constexpr int kAfternoonFirst = wug::kMorningPeriods + 1;

// The last period of the half-day of `period`.
int HalfEnd(int period)
{
    return period < kAfternoonFirst ? wug::kMorningPeriods : wug::kPeriodCount;
}

// "每天最多5节、连续最多3节", the caps that hold.
std::string CapWords(const CTeacherDayRule::SCaps& caps)
{
    std::string text;
    if (caps.day < CTeacherDayRule::kNoCap)
        text = wug::Format("%s%d节", CTeacherDayCaps::kDayKey, caps.day);
    if (caps.row < CTeacherDayRule::kNoCap)
        text += (text.empty() ? "" : "、") + wug::Format("%s%d节", CTeacherDayCaps::kRowKey, caps.row);
    return text;
}

// "王芳(017)", or the number alone for a teacher without a record.
std::string TeacherWords(const CCourse& course, const std::string& teacherId)
{
    std::string name;
    return course.Teachers().GetName(teacherId, name) ? name + "(" + teacherId + ")" : "(编号" + teacherId + ")";
}

} // namespace

CTeacherDayRule::SCaps CTeacherDayRule::CapsOf(const CPlacementRules& rules, const std::string& teacherId,
                                               int threshold)
{
    return {rules.TeacherDayCap(teacherId, threshold), rules.TeacherRowCap(teacherId, threshold)};
}

int CTeacherDayRule::LongestRow(DayPeriods periods)
{
    int longest = 0;
    int row = 0;
    for (int p = 1; p <= wug::kPeriodCount; ++p) {
        if (p == kAfternoonFirst)
            row = 0; // the lunch break ends a row
        // Periods 3, 4, 5 and 6 give two rows of 2, so the answer is 2 and not 4: the count is
        // cleared at period 5 before that period is added.
        row = (periods & Bit(p)) ? row + 1 : 0;
        longest = std::max(longest, row);
    }
    return longest;
}

bool CTeacherDayRule::Keeps(DayPeriods periods, const SCaps& caps)
{
    return std::popcount(periods) <= caps.day && (caps.row >= kNoCap || LongestRow(periods) <= caps.row);
}

CTeacherDayRule::DayPeriods CTeacherDayRule::RowTooLong(DayPeriods periods, int rowCap)
{
    DayPeriods row = 0;
    for (int p = 1; p <= wug::kPeriodCount; ++p) {
        // A row is closed before period p is added, so period 5 starts a new one. With a cap of 2
        // and periods 1, 2, 3 and 5, the gap at 4 closes {1, 2, 3}, and that set is returned.
        if (p == kAfternoonFirst || !(periods & Bit(p))) {
            if (std::popcount(row) > rowCap)
                return row;
            row = 0;
        }
        if (periods & Bit(p))
            row |= Bit(p);
    }
    return std::popcount(row) > rowCap ? row : 0;
}

CTeacherDayRule::DayPeriods CTeacherDayRule::TeacherDay(const CCourse& course, const std::string& teacherId,
                                                        int day)
{
    DayPeriods periods = 0;
    if (day < 1 || day > wug::kDayCount)
        return periods;
    const wug::CTextKey teacher(teacherId);
    // Bits are joined by OR, so two classes he teaches in the same period count as one period.
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        for (int p = 1; p <= wug::kPeriodCount; ++p)
            if (teacher.Matches(element->Cell(day, p).TeacherId))
                periods |= Bit(p);
    }
    return periods;
}

bool CTeacherDayRule::Allows(const CPlacementRules& rules, const CCourse& course, const std::string& teacherId,
                             int day, int period, int threshold)
{
    const SCaps caps = CapsOf(rules, teacherId, threshold);
    // The period is checked before Bit sees it, as a period of 0 would shift by -1, which is
    // undefined. Without a cap the timetable is not scanned.
    if (!caps.Bind() || period < 1 || period > wug::kPeriodCount)
        return true;
    return Keeps(TeacherDay(course, teacherId, day) | Bit(period), caps);
}

bool CTeacherDayRule::AllowsOneMore(const CPlacementRules& rules, const std::string& teacherId,
                                    DayPeriods periods, int period, const std::string& teacher, std::string* why)
{
    const SCaps caps = CapsOf(rules, teacherId, wug::kBindingLevel);
    if (!caps.Bind() || period < 1 || period > wug::kPeriodCount)
        return true;
    const DayPeriods with = periods | Bit(period);
    if (Keeps(with, caps))
        return true;
    // Keeps has failed, so if the day cap holds it is the row cap that broke. The day text counts
    // the lessons before the new one, the row text the row with it.
    if (why) {
        if (std::popcount(with) > caps.day)
            *why = wug::Format("%s这天已有%d节课, %s每天最多%d节", teacher.c_str(), std::popcount(periods), Words(),
                               caps.day);
        else
            *why = wug::Format("%s这天将连续上%d节课, %s连续最多%d节", teacher.c_str(), LongestRow(with), Words(),
                               caps.row);
    }
    return false;
}

std::string CTeacherDayRule::DayRefusal(const CPlacementRules& rules, const std::string& teacherId,
                                        DayPeriods periods, const std::string& teacher)
{
    const SCaps caps = CapsOf(rules, teacherId, wug::kBindingLevel);
    if (!caps.Bind() || Keeps(periods, caps))
        return {};
    if (std::popcount(periods) > caps.day)
        return wug::Format("%s这天有%d节课, %s每天最多%d节", teacher.c_str(), std::popcount(periods), Words(),
                           caps.day);
    return wug::Format("%s这天连续上%d节课, %s连续最多%d节", teacher.c_str(), LongestRow(periods), Words(),
                       caps.row);
}

void CTeacherDayRule::EncodeDay(IClauseSink& sink, const std::function<std::vector<int>(int period)>& cellsAt,
                                DayPeriods taken, const SCaps& caps, const std::function<int()>& relaxDay,
                                const std::function<int()>& relaxRow)
{
    // Counted by the periods he teaches: a lesson in a period marks it;
    // a period the classes that stand hold is taught whatever happens.
    std::vector<int> busy(static_cast<std::size_t>(wug::kPeriodCount) + 1, 0);
    for (int p = 1; p <= wug::kPeriodCount; ++p) {
        if (taken & Bit(p))
            continue;
        const std::vector<int> cells = cellsAt(p);
        if (cells.size() == 1) {
            busy[static_cast<std::size_t>(p)] = cells[0];
        } else if (cells.size() > 1) {
            // Each cell forces the variable true, but nothing forces it false when no cell is.
            // That is enough because it is used only in at-most limits, which never gain from a
            // needless true.
            const int marked = sink.NewVar();
            for (const int cell : cells)
                sink.Clause({-cell, marked});
            busy[static_cast<std::size_t>(p)] = marked;
        }
    }
    // At most `most` of the periods from `first` to `last`; the switch
    // asked for only where the limit says something.
    auto limit = [&](int first, int last, int most, const std::function<int()>& relax) {
        std::vector<int> lits;
        for (int p = first; p <= last; ++p) {
            // A period already taught uses up one of the limit and needs no literal. With a day
            // cap of 4 and periods 1 and 2 taken, at most 2 of the others may be taught.
            if (taken & Bit(p))
                --most;
            else if (busy[static_cast<std::size_t>(p)] != 0)
                lits.push_back(busy[static_cast<std::size_t>(p)]);
        }
        // An empty clause cannot be satisfied and no switch is tied to it, so the clauses then
        // have no solution. Where the literals cannot exceed the limit, nothing is added and relax
        // is not called.
        if (most < 0)
            sink.Clause({}); // the classes that stand break it already
        else if (static_cast<int>(lits.size()) > most)
            sink.AtMost(lits, most, relax());
    };
    if (caps.day < kNoCap)
        limit(1, wug::kPeriodCount, caps.day, relaxDay);
    if (caps.row >= kNoCap)
        return;
    bool asked = false;
    int relax = 0;
    // All windows of the day share one switch, and relaxRow is called at most once. If no window
    // asks for it, relax stays 0 and the wider windows below are skipped.
    const std::function<int()> rowSwitch = [&] {
        if (!asked)
            relax = relaxRow();
        asked = true;
        return relax;
    };
    const std::function<int()> none = [] { return 0; };
    // No `row` + 1 periods in a row taught; let go, no `row` + 2 (one more
    // in a row, not any number).
    for (const int first : {1, kAfternoonFirst})
        for (int start = first; start + caps.row <= HalfEnd(first); ++start)
            limit(start, start + caps.row, caps.row, rowSwitch);
    // With a row cap of 2, the first round limits periods 1-3, 2-4 and 5-7 to 2 each. This round
    // limits 1-4 to 3; the afternoon has no window of four, so once let go its three periods may
    // all be taught.
    if (relax != 0)
        for (const int first : {1, kAfternoonFirst})
            for (int start = first; start + caps.row + 1 <= HalfEnd(first); ++start)
                limit(start, start + caps.row + 1, caps.row + 1, none);
}

std::vector<std::string> CTeacherDayRule::Audit(const CCourse& course)
{
    // Every teacher's days as the timetable stands.
    std::map<std::string, std::vector<DayPeriods>> days;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        for (int d = 1; d <= wug::kDayCount; ++d)
            for (int p = 1; p <= wug::kPeriodCount; ++p) {
                const std::string& id = element->Cell(d, p).TeacherId;
                if (id.empty())
                    continue;
                auto& week = days[id];
                // Entry 0 is unused so that the day number is the index. The resize takes effect
                // at a teacher's first lesson and changes nothing afterwards.
                week.resize(static_cast<std::size_t>(wug::kDayCount) + 1, 0);
                week[static_cast<std::size_t>(d)] |= Bit(p);
            }
    }
    std::vector<std::string> texts;
    for (const auto& [id, week] : days) {
        const SCaps caps = CapsOf(course.Rules(), id, wug::kBindingLevel);
        if (!caps.Bind())
            continue;
        for (int d = 1; d <= wug::kDayCount; ++d) {
            const DayPeriods periods = week[static_cast<std::size_t>(d)];
            if (std::popcount(periods) > caps.day)
                texts.push_back(wug::Format("教师%s%s上%d节课, 不合%s(%s: 每天最多%d节)",
                                            TeacherWords(course, id).c_str(), wug::DayName(d).c_str(),
                                            std::popcount(periods), Words(), FileName(), caps.day));
            if (caps.row < kNoCap && LongestRow(periods) > caps.row)
                texts.push_back(wug::Format("教师%s%s连续上%d节课, 不合%s(%s: 连续最多%d节)",
                                            TeacherWords(course, id).c_str(), wug::DayName(d).c_str(),
                                            LongestRow(periods), Words(), FileName(), caps.row));
        }
    }
    return texts;
}

int CTeacherDayRule::DayRoom(DayPeriods open, DayPeriods fixed, const SCaps& caps)
{
    // Seven periods: every way to fill the day is tried.
    int most = -1;
    // Fixed lessons count as allowed even outside the open periods, and a set must contain them
    // all to be considered. With periods 1 to 4 open, none fixed and a row cap of 2, {1, 2, 4} is
    // a best set, so the room is 3.
    const DayPeriods may = open | fixed;
    for (DayPeriods s = 0; s < Bit(wug::kPeriodCount + 1); ++s)
        if ((s & ~may) == 0 && (s & fixed) == fixed && Keeps(s, caps))
            most = std::max(most, std::popcount(s));
    return most;
}

std::string CTeacherDayRule::TooManyWords(const std::string& who, const SCaps& caps, int room, int lessons)
{
    // Here room is the week's total. When it equals the day cap times the days, that cap alone
    // explains the shortage: 5 a day over five days is 25, too few for 27 lessons. Otherwise the
    // longer text names the caps and his open periods.
    if (caps.day < kNoCap && room == caps.day * wug::kDayCount)
        return wug::Format("教师%s在%s中每天最多%d节, 每周却有%d节课", who.c_str(), Words(), caps.day, lessons);
    return wug::Format("教师%s在%s中%s, 按他能上课的节次一周最多能上%d节, 每周却有%d节课", who.c_str(), Words(),
                       CapWords(caps).c_str(), room, lessons);
}

std::string CTeacherDayRule::FixedTooManyWords(const std::string& who, const std::string& dayName,
                                               const SCaps& caps)
{
    return wug::Format("教师%s%s的固定课程已超出%s(%s)", who.c_str(), dayName.c_str(), Words(),
                       CapWords(caps).c_str());
}

const char* CTeacherDayRule::FileName()
{
    return CTeacherDayCaps::kFileName;
}

const char* CTeacherDayRule::Words()
{
    return "教师日课量";
}

std::string CTeacherDayRule::Change(SRuleSwitch::EKind kind, const std::string& teacherId, int cap)
{
    // Any kind but the day switch is worded as the row cap. The offer is cap + 1 because the
    // switches in EncodeDay let a cap go by one, so the two must change together.
    const char* key = kind == kDaySwitch ? CTeacherDayCaps::kDayKey : CTeacherDayCaps::kRowKey;
    return wug::Format("在%s中把%s的%s从%d节改为%d节", Words(), teacherId.c_str(), key, cap, cap + 1);
}

std::string CTeacherDayRule::Name(SRuleSwitch::EKind kind, const std::string& teacherId, int cap)
{
    const char* key = kind == kDaySwitch ? CTeacherDayCaps::kDayKey : CTeacherDayCaps::kRowKey;
    return wug::Format("%s中%s的%s%d节", Words(), teacherId.c_str(), key, cap);
}

std::string CTeacherDayRule::MoveRefusal(const std::string& teacher, const std::string& dayName,
                                         DayPeriods periods, const SCaps& caps)
{
    // The set includes the moved lesson, so one is taken off: five periods under a cap of 4 read
    // as 4 already there. The row text is the untested fallback, so call this only for a set that
    // breaks a cap.
    if (std::popcount(periods) > caps.day)
        return wug::Format("%s%s已有%d节课, %s每天最多%d节", teacher.c_str(), dayName.c_str(),
                           std::popcount(periods) - 1, Words(), caps.day);
    return wug::Format("%s%s将连续上%d节课, %s连续最多%d节", teacher.c_str(), dayName.c_str(), LongestRow(periods),
                       Words(), caps.row);
}
