#include "CheckCommand.h"

#include "CliOptions.h"
#include "engine/DataSet.h"
#include "engine/DeepCheck.h"
#include "foundation/ReadingWatch.h"
#include "foundation/RunFlag.h"
#include "foundation/SystemClock.h"

#include "engine/SchoolCheck.h"
#include "foundation/DataFolder.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"

#include <ostream>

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
    CReadingWatch watch(m_dialog);
    const CDataSet data(watch);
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
          << Level(data.otherLimits.GetMusicLevel()) << "\n";

    if (!data.AllValid() || !watch.Problems().empty()) {
        m_out << "检查结果: 有数据文件不能读入, 请先修复上面报告的文件\n";
        return 2;
    }

    const CSchoolCheck check(data.classes, data.lessons, data.teachers, data.assignments,
                             data.subjectLimits, data.sexLimits, data.otherLimits, data.teacherTimes,
                             CSystemClock().CurrentYear(), &data.fixedLessons);
    int blocking = 0;
    int warnings = 0;
    for (const auto& problem : check.Problems()) {
        const bool warning = problem.severity == CSchoolCheck::ESeverity::Warning;
        (warning ? warnings : blocking)++;
        m_out << (warning ? "  提醒: " : "  问题: ") << problem.Describe() << "\n";
    }
    if (blocking > 0) {
        m_out << "检查结果: 有" << blocking << "个问题必须改正后才能排课";
        if (warnings > 0)
            m_out << ", 另有" << warnings << "条提醒";
        m_out << "\n";
        return 1;
    }
    m_out << "检查结果: 可以排课";
    if (warnings > 0)
        m_out << " (有" << warnings << "条提醒)";
    m_out << "\n";
    return m_options.deep ? Deep() : 0;
}

int CCheckCommand::Deep()
{
    CSystemClock clock;
    SRunSettings settings;
    settings.dialog = &m_dialog;
    settings.clock = &clock;
    settings.timeLimitSeconds = m_options.timeLimitSeconds;
    settings.verbose = m_options.verbose;
    g_bRunning.store(1);
    const CDeepCheck::EVerdict verdict
        = CDeepCheck(settings).Run([&](const std::string& line) { m_out << line << "\n" << std::flush; });
    g_bRunning.store(0);
    return verdict == CDeepCheck::EVerdict::NoTimetable || verdict == CDeepCheck::EVerdict::Refused ? 1 : 0;
}
