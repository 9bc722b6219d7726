#include "CheckCommand.h"

#include "CliOptions.h"
#include "engine/DataSet.h"
#include "engine/DeepCheck.h"
#include "foundation/ReadingWatch.h"
#include "foundation/SystemClock.h"

#include "engine/RunStart.h"
#include "engine/TimetableAudit.h"
#include "foundation/DataFolder.h"
#include "foundation/ReadingWatch.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"
#include "timetable/LessonTally.h"
#include "timetable/SaveQuestion.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <ostream>
#include <sys/stat.h>

namespace {

std::string Level(int level)
{
    return level < 1 ? std::to_string(level) + "(不约束)" : std::to_string(level);
}

} // namespace

CCheckCommand::CCheckCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

int CCheckCommand::Run()
{
    // What kept a file from being read whole is a problem even when the
    // answer to the damaged-file question took the file as it was: a run
    // refuses such data, and check says so as well.
    CSystemClock clock;
    CDataSet data(m_dialog, clock);
    m_out << "数据文件夹: " << CDataFolder::Get() << "\n";

    int classTotal = 0;
    m_out << "年级与班级:";
    for (int g = 1; g <= data.classes.GetGradeCount(); ++g) {
        std::string name, list;
        int count = 0;
        data.classes.GetGradeAt(g - 1, g, name, count, list);
        classTotal += std::max(0, count);
        m_out << " " << name << count << "个班";
        if (!list.empty())
            m_out << "(文科班 " << list << ")";
    }
    m_out << ", 共" << classTotal << "个班\n";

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
    m_out << "科目: " << data.lessons.GetSubjectCount() - 1 << "门";
    if (minWeek >= 0)
        m_out << ", 每班每周" << minWeek << "至" << maxWeek << "节课";
    m_out << "\n";
    m_out << "教师: " << data.teachers.GetCount() << "名\n";
    m_out << "任课: " << data.assignments.GetCount() << "条\n";
    m_out << "约束级别: 科目课次 " << Level(data.subjectLimits.GetLevel()) << ", 性别 "
          << Level(data.sexLimits.GetLevel()) << ", 自习课 " << Level(data.selfStudy.GetLevel())
          << ", 年龄 " << Level(data.otherLimits.GetAgeLevel()) << ", 体育课 "
          << Level(data.otherLimits.GetPELevel()) << ", 音乐课 "
          << Level(data.otherLimits.GetMusicLevel());
    // The optional tables, when the school has them.
    if (data.teacherTimes.IsPresent())
        m_out << ", 教师时间 " << Level(data.teacherTimes.GetLevel());
    if (data.doubleLessons.IsPresent())
        m_out << ", 连堂 " << Level(data.doubleLessons.Level());
    m_out << "\n";

    if (!data.ReadProblems().empty()) {
        m_out << "检查结果: 有数据文件不能读入, 请先修复上面报告的文件\n";
        return 2;
    }

    // The verdict every run's start keeps to.
    const CRunStart start(data, clock.CurrentYear());
    int warnings = 0;
    for (const auto& problem : start.Problems()) {
        warnings += problem.Blocks() ? 0 : 1;
        m_out << (problem.Blocks() ? "  问题: " : "  提醒: ") << problem.Describe() << "\n";
    }
    if (!start.MayStart()) {
        m_out << "检查结果: " << start.Verdict();
        if (warnings > 0)
            m_out << ", 另有" << warnings << "条提醒";
        m_out << "\n";
        return std::max(1, Timetable(data));
    }
    m_out << "检查结果: 可以排课";
    if (warnings > 0)
        m_out << " (有" << warnings << "条提醒)";
    m_out << "\n";
    const int timetable = Timetable(data);
    return std::max(timetable, m_options.deep ? Deep(data) : 0);
}

int CCheckCommand::Timetable(const CDataSet& data)
{
    const std::string path = CDataFolder::PathOf(CCourse::kFileName);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return 0; // none saved yet
    CSystemClock clock;
    CReadingWatch watch(m_dialog);
    CCourse course(data.Tables(), watch, clock);
    const CTecher_Course& assignments = data.assignments;
    if (!course.IsValid() || !watch.Problems().empty()) {
        m_out << "课程表: 课程表文件(" << path << ")不能完整读入, 优化会拒绝它\n";
        return 2;
    }
    const std::vector<std::string> faults = AuditRules(course, assignments);
    for (const std::string& fault : faults)
        m_out << "  问题: " << CCourse::kFileName << ": " << fault << "\n";
    const SLessonTally tally = SLessonTally::Of(course, assignments);
    std::string note = tally.IncompleteNote();
    if (!note.empty())
        note = " (" + note + ")";
    if (!faults.empty()) {
        m_out << "课程表: 有" << faults.size()
              << "处不符合现在的学校数据或排课规则, 优化会拒绝它; 请重新生成课程表" << note << "\n";
        return 1;
    }
    m_out << "课程表: 共" << course.CountLessons() << "节课, 符合排课规则" << note << "\n";
    return 0;
}

int CCheckCommand::Deep(CDataSet& data)
{
    CSystemClock clock;
    SRunOptions options;
    options.timeLimitSeconds = m_options.timeLimitSeconds;
    options.verbose = m_options.verbose;
    const std::atomic<int> running {1}; // nothing stops it but its time limit
    const SRunContext context(m_dialog, clock, running);
    const CDeepCheck::EVerdict verdict
        = CDeepCheck(data, options, context).Run([&](const std::string& line) { m_out << line << "\n" << std::flush; });
    return verdict == CDeepCheck::EVerdict::NoTimetable || verdict == CDeepCheck::EVerdict::Refused ? 1 : 0;
}
