/*
 * Builds the whole report of a school's check in the constructor; Findings, the counts and Text
 * then read the finished lines. First comes the summary, then the dated cover files, then the
 * findings of the run start with its verdict, and last the saved timetable. The steps append to
 * m_lines, so their order is the order of the report. A data file or dated file not read whole
 * ends the work early, with neither the run start nor the timetable checked. Otherwise the status
 * is the worse of the run start's and the timetable's.
 */
#include "engine/CheckReport.h"

#include "engine/DataSet.h"
#include "engine/RunStart.h"
#include "engine/SchoolProblem.h"
#include "engine/TimetableAudit.h"
#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "foundation/ReadingWatch.h"
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolCalendar.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"
#include "timetable/LessonTally.h"
#include "timetable/SchoolFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace {

std::string Level(int level)
{
    // Levels below 1 are shown with a note that they do not constrain: 0 becomes "0(不约束)", 2 stays
    // "2".
    return level < 1 ? std::to_string(level) + "(不约束)" : std::to_string(level);
}

// Every file a check may name: the data files, the optional rule files
// and the timetable.
std::vector<std::string> KnownFiles()
{
    // ReadProblem looks for these names in a message, so a file missing from the list would leave
    // the finding's file field empty.
    std::vector<std::string> names(CSchoolFolder::DataFiles().begin(), CSchoolFolder::DataFiles().end());
    for (const char* optional : CSchoolFolder::OptionalFiles())
        names.emplace_back(optional);
    names.emplace_back(CCourse::kFileName);
    for (const char* dated : {CAbsences::kFileName, CCoverRecords::kFileName, CSchoolCalendar::kFileName})
        names.emplace_back(dated);
    return names;
}

} // namespace

std::string CCheckReport::SLine::Severity() const
{
    switch (kind) {
    case EKind::Problem: return "问题";
    case EKind::Reminder: return "提醒";
    default: return {};
    }
}

std::string CCheckReport::SLine::Printed() const
{
    return IsFinding() ? "  " + Severity() + ": " + text : text;
}

CCheckReport::CCheckReport(const CDataSet& data, IUserDialog& dialog, IClock& clock)
{
    // Runs before the early return, so the summary stands in the report even when a file was not
    // read whole.
    Summarise(data);

    // What kept a file from being read whole is a problem even when the
    // answer to the damaged-file question took the file as it was: a run
    // refuses such data, and the check says so as well.
    std::vector<std::string> unread = data.ReadProblems();
    // Called even when the data files already have problems, so that one check names them all. It
    // also fills m_datedFindings, which is added after the run start's findings.
    const std::vector<std::string> dated = ReadDatedFiles(data, dialog);
    unread.insert(unread.end(), dated.begin(), dated.end());
    if (!unread.empty()) {
        for (const std::string& problem : unread)
            m_lines.push_back(ReadProblem(problem));
        Add(SLine::EKind::Verdict, "检查结果: 有数据文件不能读入, 请先修复上面报告的文件");
        m_eStatus = EStatus::Unread;
        return;
    }

    // The verdict every run's start keeps to.
    const CRunStart start(data, clock.CurrentYear());
    for (const SSchoolProblem& problem : start.Problems())
        Add(problem.Blocks() ? SLine::EKind::Problem : SLine::EKind::Reminder, problem.Describe(),
            problem.file, problem.line);
    m_lines.insert(m_lines.end(), m_datedFindings.begin(), m_datedFindings.end());
    // Counted after the dated findings are added, so that the number in the verdict includes them.
    const int reminders = ReminderCount();
    m_bMayStart = start.MayStart();
    if (!m_bMayStart) {
        std::string verdict = "检查结果: " + start.Verdict();
        if (reminders > 0)
            verdict += ", 另有" + std::to_string(reminders) + "条提醒";
        Add(SLine::EKind::Verdict, verdict);
    } else {
        std::string verdict = "检查结果: 可以排课";
        if (reminders > 0)
            verdict += " (有" + std::to_string(reminders) + "条提醒)";
        Add(SLine::EKind::Verdict, verdict);
    }
    // Read even when the run is blocked, so one check reports on the timetable too. Its own
    // problems come after the verdict and do not change m_bMayStart.
    const EStatus timetable = Timetable(data, dialog, clock);
    // std::max relies on the order of EStatus, from Sound to Unread: a blocked run with a sound
    // timetable gives Blocked, with an unreadable timetable Unread.
    m_eStatus = m_bMayStart ? timetable : std::max(EStatus::Blocked, timetable);
}

void CCheckReport::Add(SLine::EKind kind, std::string text, std::string file, int line)
{
    m_lines.push_back({kind, std::move(text), std::move(file), line});
}

void CCheckReport::Summarise(const CDataSet& data)
{
    Add(SLine::EKind::Summary, "数据文件夹: " + CDataFolder::Get());

    int classTotal = 0;
    std::string classes = "年级与班级:";
    for (int g = 1; g <= data.classes.GetGradeCount(); ++g) {
        std::string name, list;
        int count = 0;
        data.classes.GetGradeAt(g - 1, g, name, count, list);
        classTotal += std::max(0, count);
        classes += " " + name + std::to_string(count) + "个班";
        if (!list.empty())
            classes += "(文科班 " + list + ")";
    }
    Add(SLine::EKind::Summary, classes + ", 共" + std::to_string(classTotal) + "个班");

    // -1 marks that no class has been seen. Classes of 30 and 28 lessons give 30 to 30, then 28 to
    // 30; without a class the range is left out of the line.
    int minWeek = -1, maxWeek = 0;
    for (int g = 1; g <= data.classes.GetGradeCount(); ++g) {
        int count = 0;
        data.classes.GetClassCount(g, count);
        for (int c = 1; c <= count; ++c) {
            int week = 0;
            for (int k = 0; k < data.lessons.GetSubjectCount(); ++k) {
                std::string subject;
                int n = 0;
                data.lessons.GetSubjectName(k, subject);
                if (data.lessons.GetLessonCount(subject, g, data.classes.IsLiberalArtsClass(g, c), n))
                    week += std::max(0, n);
            }
            minWeek = minWeek < 0 ? week : std::min(minWeek, week);
            maxWeek = std::max(maxWeek, week);
        }
    }
    std::string subjects = "科目: " + std::to_string(data.lessons.GetSubjectCount() - 1) + "门";
    if (minWeek >= 0)
        subjects += ", 每班每周" + std::to_string(minWeek) + "至" + std::to_string(maxWeek) + "节课";
    Add(SLine::EKind::Summary, subjects);
    Add(SLine::EKind::Summary, "教师: " + std::to_string(data.teachers.GetCount()) + "名");
    Add(SLine::EKind::Summary, "任课: " + std::to_string(data.assignments.GetCount()) + "条");
    std::string levels = "约束级别: 科目课次 " + Level(data.subjectLimits.GetLevel()) + ", 性别 "
        + Level(data.sexLimits.GetLevel()) + ", 自习课 " + Level(data.selfStudy.GetLevel())
        + ", 年龄 " + Level(data.otherLimits.GetAgeLevel()) + ", 体育课 "
        + Level(data.otherLimits.GetPELevel()) + ", 音乐课 " + Level(data.otherLimits.GetMusicLevel());
    // The optional tables, when the school has them.
    if (data.teacherTimes.IsPresent())
        levels += ", 教师时间 " + Level(data.teacherTimes.GetLevel());
    if (data.doubleLessons.IsPresent())
        levels += ", 连堂 " + Level(data.doubleLessons.Level());
    if (data.teacherDayCaps.IsPresent())
        levels += ", 教师日课量 " + Level(data.teacherDayCaps.Level());
    if (data.exclusiveTeachers.IsPresent())
        levels += ", 教师互斥 " + Level(data.exclusiveTeachers.Level());
    Add(SLine::EKind::Summary, levels);
}

std::vector<std::string> CCheckReport::ReadDatedFiles(const CDataSet& data, IUserDialog& dialog)
{
    // One watch serves all three readers, so its Problems() holds what any of them reported.
    CReadingWatch watch(dialog);
    const CAbsences absences(watch);
    const CCoverRecords changes(watch);
    const CSchoolCalendar calendar(watch);
    // What the files the school has hold; a file that cannot be read is
    // named among the problems instead.
    std::string held;
    // Joins the parts with commas: 3 absences and a calendar of 20 lines, with no cover records,
    // give "请假 3条, 校历 20行".
    auto hold = [&](bool read, const std::string& what) {
        if (read)
            held += (held.empty() ? "" : ", ") + what;
    };
    hold(absences.IsPresent() && absences.IsValid(), "请假 " + std::to_string(absences.Records().size()) + "条");
    hold(changes.IsPresent() && changes.IsValid(), "调代课 " + std::to_string(changes.Records().size()) + "条");
    hold(calendar.IsPresent() && calendar.IsValid(), "校历 " + std::to_string(calendar.Entries().size()) + "行");
    if (!held.empty())
        Add(SLine::EKind::Summary, "调代课: " + held);
    // With anything unread the caller ends the report at once, so the unknown teachers are not
    // looked for.
    std::vector<std::string> problems = watch.Problems();
    if (!problems.empty())
        return problems;
    // A teacher the teachers' file does not have cannot be covered or cover:
    // the daily cover refuses such a record, and check names its line.
    std::set<std::string> known;
    for (int i = 0; i < data.teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int year = 0;
        if (data.teachers.GetTeacherAt(i, id, name, year, sex))
            known.insert(id);
    }
    // Faults become reminders, which do not block a run. Passing through SSchoolProblem::Describe
    // gives them the same wording of file and line as the run start's findings.
    auto note = [&](const char* file, const std::vector<std::pair<int, std::string>>& faults) {
        for (const auto& [line, what] : faults)
            m_datedFindings.push_back(
                {SLine::EKind::Reminder,
                 SSchoolProblem {SSchoolProblem::ESeverity::Warning, file, line, what}.Describe(),
                 file, line});
    };
    note(CAbsences::kFileName, absences.Faults(known));
    note(CCoverRecords::kFileName, changes.Faults(known));
    return problems;
}

CCheckReport::EStatus CCheckReport::Timetable(const CDataSet& data, IUserDialog& dialog, IClock& clock)
{
    const std::string path = CDataFolder::PathOf(CCourse::kFileName);
    struct stat info {};
    // Only a path that does not exist means no timetable. If stat fails for another reason, such
    // as a folder that may not be searched, the reading goes on and can report it.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return EStatus::Sound; // none saved yet
    CReadingWatch watch(dialog);
    CCourse course(data.Tables(), watch, clock);
    const CTecher_Course& assignments = data.assignments;
    // Both are asked: a reading that ended valid but had something reported through the watch
    // still counts as not whole.
    if (!course.IsValid() || !watch.Problems().empty()) {
        Add(SLine::EKind::Verdict, "课程表: 课程表文件(" + path + ")不能完整读入, 优化会拒绝它");
        return EStatus::Unread;
    }
    // The empty timetable a school is opened with is no timetable yet:
    // nothing of it breaks a rule, however many fixed lessons it lacks.
    if (course.CountLessons() == 0)
        return EStatus::Sound;
    const std::vector<std::string> faults = AuditRules(course, assignments);
    for (const std::string& fault : faults)
        Add(SLine::EKind::Problem, std::string(CCourse::kFileName) + ": " + fault, CCourse::kFileName);
    // Missing lessons are only a note behind the verdict: a timetable that breaks no rule is Sound
    // even when it is incomplete.
    const SLessonTally tally = SLessonTally::Of(course, assignments);
    std::string note = tally.IncompleteNote();
    if (!note.empty())
        note = " (" + note + ")";
    if (!faults.empty()) {
        Add(SLine::EKind::Verdict, "课程表: 有" + std::to_string(faults.size())
                                       + "处不符合现在的学校数据或排课规则, 优化会拒绝它; 请重新生成课程表"
                                       + note);
        return EStatus::Blocked;
    }
    Add(SLine::EKind::Verdict,
        "课程表: 共" + std::to_string(course.CountLessons()) + "节课, 符合排课规则" + note);
    return EStatus::Sound;
}

std::vector<CCheckReport::SLine> CCheckReport::Findings() const
{
    std::vector<SLine> findings;
    std::copy_if(m_lines.begin(), m_lines.end(), std::back_inserter(findings),
                 [](const SLine& line) { return line.IsFinding(); });
    return findings;
}

int CCheckReport::ProblemCount() const
{
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [](const SLine& l) { return l.kind == SLine::EKind::Problem; }));
}

int CCheckReport::ReminderCount() const
{
    // Counts what m_lines holds at the time of the call; the constructor uses it before the
    // timetable is checked.
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [](const SLine& l) { return l.kind == SLine::EKind::Reminder; }));
}

std::string CCheckReport::Text() const
{
    std::string text;
    for (const SLine& line : m_lines)
        text += line.Printed() + "\n";
    return text;
}

CCheckReport::SLine CCheckReport::ReadProblem(const std::string& text)
{
    // One line, as every finding: the parts of a message box's text
    // (title line, file, what is wrong) joined by blanks.
    std::string flat;
    // Each pass takes one part up to a line break and skips the whole run of breaks after it, so a
    // title, an empty line and "KSWH.txt" become the title, one blank and "KSWH.txt".
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find_first_of("\r\n", at);
        const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!part.empty())
            flat += (flat.empty() ? "" : " ") + part;
        at = end == std::string::npos ? text.size() : text.find_first_not_of("\r\n", end);
        if (at == std::string::npos)
            break;
    }
    SLine finding {SLine::EKind::Problem, flat, {}, 0};
    // The file the reading names first.
    std::size_t at = std::string::npos;
    // The name standing earliest in the text wins, wherever it is in the list; when two start at
    // the same place the first in the list stays. If none occurs, the file stays empty.
    for (const std::string& name : KnownFiles()) {
        const std::size_t found = flat.find(name);
        if (found != std::string::npos && (at == std::string::npos || found < at)) {
            at = found;
            finding.file = name;
        }
    }
    // "第38行" after it, when the reading says which line.
    const std::string before = "第";
    // The search starts at the file name, so a "第" in the text before it is not taken for a line
    // number. Without a known file it starts at the beginning.
    for (std::size_t mark = flat.find(before, at == std::string::npos ? 0 : at);
         mark != std::string::npos; mark = flat.find(before, mark + 1)) {
        const char* digits = flat.c_str() + mark + before.size();
        char* end = nullptr;
        const long number = std::strtol(digits, &end, 10);
        if (end != digits && std::string_view(end).starts_with("行") && number > 0) {
            finding.line = static_cast<int>(number);
            break;
        }
    }
    return finding;
}
