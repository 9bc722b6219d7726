#include "engine/FixedLessonCheck.h"

#include "constraints/FixedLessons.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "rules/AtOnceRule.h"
#include "rules/PairRule.h"
#include "rules/SpreadRule.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/PlacementRules.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {


std::string Where(const SFixedLesson& lesson)
{
    return wug::Format("%s%d班星期%d第%d节的%s(教师%s)", lesson.gradeName.c_str(), lesson.classNo,
                       lesson.day, lesson.period, lesson.subject.c_str(), lesson.teacherId.c_str());
}

} // namespace

std::vector<SSchoolProblem> CheckFixedLessons(const CClass_Num& classes,
                                                      const CCourse_Num& lessons,
                                                      const CTecher_Course& assignments,
                                                      const CPlacementRules& rules,
                                                      const CFixedLessons& fixedLessons)
{
    std::vector<SSchoolProblem> problems;
    auto refuse = [&](const SFixedLesson& lesson, const std::string& text) {
        problems.push_back({SSchoolProblem::ESeverity::Infeasible, CFixedLessons::kFileName,
                            lesson.line, "固定课程" + Where(lesson) + ": " + text});
    };

    // What the assignments give: (teacher, grade, class, subject).
    using Key = std::tuple<std::string, int, int, std::string>;
    std::map<Key, int> assigned;
    for (int i = 0; i < assignments.GetCount(); ++i) {
        const CTecher_Course_Element* a = nullptr;
        if (assignments.GetAssignmentAt(i, a))
            assigned[{a->m_TeacherId, a->m_nGradeNo, a->m_nClassNo, a->m_Subject}] += a->m_nWeekly;
    }

    std::map<std::tuple<int, int, int, int>, const SFixedLesson*> classAt;     // grade, class, day, period
    std::map<std::tuple<std::string, int, int>, const SFixedLesson*> teacherAt; // teacher, day, period
    std::map<Key, int> fixedOf;
    std::map<std::tuple<int, int, std::string>, int> fixedInClass; // grade, class, subject
    std::map<std::tuple<std::string, int>, int> teacherDay;          // teacher, day
    std::vector<const SFixedLesson*> standing; // the lessons no other fault stops

    for (const SFixedLesson& lesson : fixedLessons.Lessons()) {
        if (lesson.day < 1 || lesson.day > wug::kDayCount) {
            refuse(lesson, wug::Format("星期应为1至%d", wug::kDayCount));
            continue;
        }
        if (lesson.period < 1 || lesson.period > wug::kPeriodCount) {
            refuse(lesson, wug::Format("节次应为1至%d", wug::kPeriodCount));
            continue;
        }
        int classCount = 0;
        if (lesson.grade <= 0 || !classes.GetClassCount(lesson.grade, classCount)) {
            refuse(lesson, "没有这个年级");
            continue;
        }
        if (lesson.classNo < 1 || lesson.classNo > classCount) {
            refuse(lesson, wug::Format("%s只有%d个班", lesson.gradeName.c_str(), classCount));
            continue;
        }
        if (rules.SubjectId(lesson.subject) < 0) {
            refuse(lesson, "没有这门科目");
            continue;
        }
        if (!rules.IsKnown(lesson.teacherId)) {
            refuse(lesson, "没有这个编号的教师");
            continue;
        }
        const auto cell = std::make_tuple(lesson.grade, lesson.classNo, lesson.day, lesson.period);
        if (const auto [at, fresh] = classAt.emplace(cell, &lesson); !fresh) {
            refuse(lesson, wug::Format("这个班这一节已有固定课程(第%d行)", at->second->line));
            continue;
        }
        const auto slot = std::make_tuple(lesson.teacherId, lesson.day, lesson.period);
        if (const auto [at, fresh] = teacherAt.emplace(slot, &lesson); !fresh) {
            refuse(lesson, wug::Format("这位教师这一节已在%s%d班上固定课程(第%d行)",
                                       at->second->gradeName.c_str(), at->second->classNo,
                                       at->second->line));
            continue;
        }
        const Key key {lesson.teacherId, lesson.grade, lesson.classNo, lesson.subject};
        const auto given = assigned.find(key);
        const int most = given == assigned.end() ? 0 : given->second;
        if (++fixedOf[key] > most) {
            refuse(lesson, most == 0 ? std::string("任课安排中这位教师不教这个班的这门课")
                                     : wug::Format("超出任课安排(这位教师在这个班只有%d节)", most));
            continue;
        }
        const bool liberal = classes.IsLiberalArtsClass(lesson.grade, lesson.classNo);
        int weekly = 0;
        lessons.GetLessonCount(lesson.subject, lesson.grade, liberal, weekly);
        if (++fixedInClass[{lesson.grade, lesson.classNo, lesson.subject}] > weekly) {
            refuse(lesson, wug::Format("超出这个班这门课每周的课数(%d节)", weekly));
            continue;
        }
        if (!rules.SubjectAllows(lesson.subject, lesson.day, lesson.period, wug::kBindingLevel)) {
            refuse(lesson, "科目课次约束不许这门课排在这一节");
            continue;
        }
        if (!rules.SexAllows(lesson.teacherId, lesson.day, lesson.period, wug::kBindingLevel)) {
            refuse(lesson, "性别约束不许这位教师在这一节上课");
            continue;
        }
        if (rules.IsBlocked(lesson.teacherId, lesson.day, lesson.period, wug::kBindingLevel)) {
            refuse(lesson, "教师时间约束不许这位教师在这一节上课");
            continue;
        }
        const int today = ++teacherDay[{lesson.teacherId, lesson.day}];
        if (rules.DayLoadViolated(lesson.teacherId, today, wug::kBindingLevel)) {
            refuse(lesson, wug::Format("年龄约束下这位教师每天最多上%d节课",
                                       rules.DayCap(lesson.teacherId, wug::kBindingLevel)));
            continue;
        }
        standing.push_back(&lesson);
    }
    // No more classes at 体育 or 音乐 in one period than the other
    // constraints allow, for the school and for one grade; the lesson
    // beyond the limit is refused, with the lines of the others.
    auto limitAtOnce = [&](const std::string& subject, int cap, bool byGrade) {
        if (cap >= CPlacementRules::kNoCap)
            return;
        std::map<std::tuple<int, int, int>, std::vector<const SFixedLesson*>> atOnce; // grade, day, period
        for (const SFixedLesson* lesson : standing)
            if (lesson->subject == subject)
                atOnce[{byGrade ? lesson->grade : 0, lesson->day, lesson->period}].push_back(lesson);
        for (const auto& [when, together] : atOnce) {
            if (!CAtOnceRule::Exceeds(static_cast<int>(together.size()), cap))
                continue;
            std::string lines;
            for (std::size_t i = 0; i + 1 < together.size(); ++i)
                lines += (i == 0 ? "" : "、") + std::to_string(together[i]->line);
            const SFixedLesson& last = *together.back();
            refuse(last, byGrade
                       ? wug::Format("这一节%s有%d个班上固定的%s课(还有第%s行), 其他约束每节一个年级最多%d个班上%s课",
                                     last.gradeName.c_str(), static_cast<int>(together.size()),
                                     subject.c_str(), lines.c_str(), cap, subject.c_str())
                       : wug::Format("这一节全校有%d个班上固定的%s课(还有第%s行), 其他约束每节最多%d个班上%s课",
                                     static_cast<int>(together.size()), subject.c_str(), lines.c_str(),
                                     cap, subject.c_str()));
        }
    };
    using ELimit = CAtOnceRule::ELimit;
    const CAtOnceRule atOnce(rules, wug::kBindingLevel);
    limitAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PESchool), false);
    // A grade never has more classes than the school.
    if (atOnce.Cap(ELimit::PEGrade) < atOnce.Cap(ELimit::PESchool))
        limitAtOnce(CPlacementRules::kPESubject, atOnce.Cap(ELimit::PEGrade), true);
    limitAtOnce(CPlacementRules::kMusicSubject, atOnce.Cap(ELimit::Music), false);
    // One teacher does not hold both periods of the 4/5 pair in a class:
    // the lesson of the second period is refused, naming the first's line.
    if (const CPairRule pair(wug::kBindingLevel); pair.Binds())
        for (const auto& [cell, lesson] : classAt) {
            const int partner = CPairRule::Partner(lesson->period);
            if (partner != CPlacementRules::kPairSecond)
                continue;
            const auto other = classAt.find({lesson->grade, lesson->classNo, lesson->day, partner});
            if (other != classAt.end() && other->second->teacherId == lesson->teacherId)
                refuse(*other->second, CPairRule::FixedLessonRefusal(lesson->line));
        }
    // The even spread: the fixed lessons of a subject of five or more must
    // leave a way to spread the rest over the week. (A subject with a
    // double lesson is left to the search: which two fixed lessons make it
    // is not known here.)
    if (CPlacementRules::BuiltInRulesBind(wug::kBindingLevel)) {
        std::map<std::tuple<int, int, std::string>, std::vector<const SFixedLesson*>> bySubject;
        for (const auto& [cell, lesson] : classAt)
            bySubject[{lesson->grade, lesson->classNo, lesson->subject}].push_back(lesson);
        CSpreadRule spread;
        for (const auto& [what, fixed] : bySubject) {
            const auto& [grade, classNo, subject] = what;
            int weekly = 0;
            lessons.GetLessonCount(subject, grade, classes.IsLiberalArtsClass(grade, classNo), weekly);
            if (!CPlacementRules::IsSpread(weekly) || CPlacementRules::HasDoubleLesson(subject, weekly)
                || static_cast<int>(fixed.size()) > weekly)
                continue;
            int counts[CSpreadRule::kDays] = {};
            for (const SFixedLesson* lesson : fixed)
                ++counts[lesson->day - 1];
            if (!spread.Completable(weekly, false, counts, -1))
                refuse(*fixed.back(), wug::Format("这个班每周%d节%s课须均匀排在五天里(%s), "
                                                  "这门课的固定课程使之排不成",
                                                  weekly, subject.c_str(), CSpreadRule::Name()));
        }
    }
    // Fixed single 语文 lessons must leave room for the double lesson.
    std::map<std::tuple<int, int>, const SFixedLesson*> lastChinese;
    for (const auto& [cell, lesson] : classAt)
        if (lesson->subject == CPlacementRules::kDoubleLessonSubject)
            lastChinese[{lesson->grade, lesson->classNo}] = lesson;
    for (const auto& [cls, last] : lastChinese) {
        const auto& [grade, classNo] = cls;
        int weekly = 0;
        lessons.GetLessonCount(last->subject, grade, classes.IsLiberalArtsClass(grade, classNo), weekly);
        const int fixedCount = fixedInClass[{grade, classNo, last->subject}];
        if (!CPlacementRules::HasDoubleLesson(last->subject, weekly) || fixedCount <= weekly - 2)
            continue;
        bool fixedDouble = false;
        for (const auto& [cell, lesson] : classAt) {
            const auto next = classAt.find({grade, classNo, lesson->day, lesson->period + 1});
            fixedDouble = fixedDouble
                || (lesson->grade == grade && lesson->classNo == classNo
                    && lesson->subject == last->subject && CPlacementRules::CanStartDouble(lesson->period)
                    && next != classAt.end() && next->second->subject == last->subject
                    && next->second->teacherId == lesson->teacherId);
        }
        if (!fixedDouble)
            refuse(*last, wug::Format("这个班的固定%s课没有给连堂课留下余地",
                                      CPlacementRules::kDoubleLessonSubject));
    }
    return problems;
}
