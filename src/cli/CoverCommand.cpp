#include "CoverCommand.h"

#include "CoverTallyBook.h"

#include "engine/CoverFiles.h"
#include "engine/CoverPlanner.h"
#include "engine/CoverRanking.h"
#include "engine/CoverSituation.h"
#include "engine/CoverTally.h"
#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "timetable/CoverDay.h"
#include "timetable/Course.h"

#include <algorithm>
#include <ctime>
#include <iostream>

namespace {

// What holds the school's lock while 自动安排 writes DKJL.txt.
const std::string kStoreAction = std::string(CSchoolLock::kStore) + "调代课记录";

// "第3节" or, for a double lesson, "第3-4节".
std::string PeriodsWords(const std::vector<int>& periods)
{
    if (periods.empty())
        return {};
    if (periods.size() == 1)
        return wug::Format("第%d节", periods.front());
    return wug::Format("第%d-%d节", periods.front(), periods.back());
}

// "星期一" … "星期日".
std::string WeekdayWords(const SSchoolDate& date)
{
    static const char* const kNames[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return kNames[(date.Weekday() + 6) % 7];
}

std::string LessonWords(const CCoverSituation& situation, const SCoverLesson& lesson)
{
    return PeriodsWords(lesson.periods) + " " + situation.ClassWords(lesson.grade, lesson.classNo) + " "
        + lesson.subject + " " + situation.TeacherWords(lesson.teacherId) + (lesson.IsDouble() ? " (连堂)" : "");
}

} // namespace

CCoverCommand::CCoverCommand(const CCliOptions& options, IUserDialog& dialog, IClock& clock, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_clock(clock)
    , m_out(out)
{
}

SSchoolDate CCoverCommand::Today() const
{
    const std::time_t now = static_cast<std::time_t>(m_clock.CalendarSeconds());
    std::tm local {};
    localtime_r(&now, &local);
    return SSchoolDate {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool CCoverCommand::DateOf(const std::string& option, const std::string& text, SSchoolDate& date) const
{
    if (SSchoolDate::Parse(text, date))
        return true;
    std::cerr << "wug-cli: " << option << " 需要一个日期, 例如 2027-03-08 (不是 " << text << ")\n";
    return false;
}

int CCoverCommand::Run()
{
    if (m_options.coverReport) {
        if (m_options.coverDate || m_options.coverSuggest || m_options.coverAuto) {
            std::cerr << "wug-cli: cover --report 不与 --date, --suggest 或 --auto 同用\n";
            return 2;
        }
        return Report();
    }
    if (m_options.coverFrom || m_options.coverTo || m_options.xlsxFile) {
        std::cerr << "wug-cli: --from, --to 和 --xlsx 只用于 cover --report\n";
        return 2;
    }
    if (m_options.coverSuggest && m_options.coverAuto) {
        std::cerr << "wug-cli: cover 的 --suggest 和 --auto 只能用一个\n";
        return 2;
    }
    SSchoolDate date = Today();
    if (m_options.coverDate && !DateOf("--date", *m_options.coverDate, date))
        return 2;
    return Day(date);
}

int CCoverCommand::Day(const SSchoolDate& date)
{
    const CCourse course(m_dialog, m_clock);
    if (!course.IsValid())
        return 2;
    CCoverFiles files(m_dialog);
    if (!files.RefuseUnknownTeachers(m_dialog, course.Teachers()))
        return 2;
    const CCoverSituation situation(course, files.Calendar(), files.Absences().Records(),
                                    files.Records().Records());
    const CCoverPlanner planner(situation);
    const std::string noSchool = planner.DayRefusal(date);
    m_out << date.Text() << " " << WeekdayWords(date);
    if (!noSchool.empty()) {
        m_out << ": " << noSchool << "\n";
        return 1;
    }
    const CCoverDay day(course, files.Calendar(), files.Records().Records(), date);
    if (day.TimetableDay() != date.Weekday())
        m_out << " (上" << wug::DayName(day.TimetableDay()) << "的课)";
    m_out << "\n";

    // Who is away, and what is changed already.
    const std::vector<std::string> away = situation.AbsentOn(date);
    m_out << "请假:" << (away.empty() ? " 无" : "") << "\n";
    for (const SAbsence& absence : files.Absences().Records())
        if (absence.Covers(date))
            m_out << "  " << situation.TeacherWords(absence.teacherId) << " 第"
                  << CAbsences::PeriodsText(absence.periods) << "节 " << absence.reason << "\n";
    const auto& records = files.Records().Records();
    bool anyRecord = false;
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        const SCoverRecord& record = records[static_cast<std::size_t>(r)];
        if (record.date != date)
            continue;
        if (!anyRecord)
            m_out << "已安排:\n";
        anyRecord = true;
        m_out << "  第" << record.period << "节 " << situation.ClassWords(record.grade, record.classNo) << " "
              << record.subject << " " << situation.TeacherWords(record.teacherId) << " "
              << CCoverRecords::KindText(record.kind);
        if (!record.coverId.empty())
            m_out << " " << situation.TeacherWords(record.coverId);
        if (record.kind == ECoverKind::Exchange)
            m_out << " ↔ " << record.otherDate.Text() << " 第" << record.otherPeriod << "节";
        const auto& stale = day.StaleRecords();
        if (std::find(stale.begin(), stale.end(), r) != stale.end())
            m_out << " (" << CCoverDay::kStale << ")";
        m_out << "\n";
    }

    const std::vector<SCoverLesson> open = planner.OpenLessons(day);
    if (!m_options.coverAuto) {
        m_out << "待安排: " << (open.empty() ? "无" : std::to_string(open.size()) + "节") << "\n";
        const CCoverRanking ranking(situation);
        for (const SCoverLesson& lesson : open) {
            m_out << "  " << LessonWords(situation, lesson) << "\n";
            if (!m_options.coverSuggest)
                continue;
            int rank = 0;
            std::string leftOut;
            for (const SCoverCandidate& c : ranking.Rank(lesson, day)) {
                if (c.qualifies)
                    m_out << "    " << ++rank << ". " << c.name << "  " << c.Words() << "\n";
                else
                    leftOut += "    ✗ " + c.name + ": " + c.reason + "\n";
            }
            if (rank == 0)
                m_out << "    没有可以代课的教师\n";
            m_out << leftOut;
        }
        return 0;
    }

    // 自动安排: proposed, then written on Yes.
    const SCoverPlan plan = planner.AutoPlan(date);
    if (!plan.change.done) {
        m_out << "自动安排未完成: " << plan.change.reason << "\n";
        return 1;
    }
    m_out << "自动安排:\n";
    for (const SCoverPlan::SAssignment& a : plan.assignments)
        m_out << "  " << LessonWords(situation, a.lesson) << " → " << situation.TeacherWords(a.coverId) << " 代课\n";
    for (const SCoverLesson& lesson : plan.unplaced)
        m_out << "  " << LessonWords(situation, lesson) << " → 没有可以代课的教师\n";
    if (plan.assignments.empty()) {
        m_out << (open.empty() ? "没有待安排的课\n" : "没有可以安排的代课, 不需要写入\n");
        return 0;
    }
    m_out << std::flush;
    if (!m_dialog.AskYesNo("是否写入")) {
        m_out << "未写入\n";
        return 0;
    }
    const CSchoolLock lock(CDataFolder::Get(), kStoreAction);
    if (!lock.IsHeld()) {
        std::cerr << "wug-cli: " << lock.Refusal() << ", 没有写入任何文件\n";
        return 1;
    }
    files.Records().SetRecords(plan.change.records);
    if (!files.Records().Store()) {
        m_out << "写入未完成\n";
        return 1;
    }
    m_out << "已写入: " << CCoverRecords::kFileName << " (" << plan.change.added.size() << "条记录)\n";
    return 0;
}

int CCoverCommand::Report()
{
    if (!m_options.coverFrom || !m_options.coverTo) {
        std::cerr << "wug-cli: cover --report 需要 --from D1 --to D2\n";
        return 2;
    }
    SSchoolDate from, to;
    if (!DateOf("--from", *m_options.coverFrom, from) || !DateOf("--to", *m_options.coverTo, to))
        return 2;
    if (to < from) {
        std::cerr << "wug-cli: --to 的日期在 --from 之前\n";
        return 2;
    }
    CTecher teachers(m_dialog);
    if (!teachers.IsValid())
        return 2;
    CCoverFiles files(m_dialog);
    if (!files.RefuseUnknownTeachers(m_dialog, teachers))
        return 2;
    const CCoverTally tally(files.Records().Records(), teachers, from, to);
    m_out << tally.Text();
    if (!m_options.xlsxFile)
        return 0;
    std::string error;
    if (!CCoverTallyBook::Write(tally, *m_options.xlsxFile, error)) {
        std::cerr << "wug-cli: " << error << "\n";
        return 1;
    }
    m_out << "已写入: " << *m_options.xlsxFile << "\n";
    return 0;
}
