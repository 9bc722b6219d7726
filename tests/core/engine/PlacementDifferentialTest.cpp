// The walk's placement test and the completion model judge the same cells
// alike: generated schools, random partial timetables that keep every rule,
// and every free cell offered each lesson still to place.
#include "RunTestSupport.h"

#include "engine/RepairSearch.h"
#include "engine/SchoolModel.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <random>

namespace {

using namespace run_test;

// A school of two grades with two or three classes each, shared teachers
// of both sexes and all ages, and every rule binding somewhere: subject
// periods, sex periods, the age rule, 体育 and 音乐 at once, blocked
// periods of some teachers.
SSchool MakeSchool(std::mt19937& random)
{
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto someSlots = [&](int count) {
        Slots slots;
        while (static_cast<int>(slots.size()) < count)
            slots.insert({1 + below(5), 1 + below(7)});
        return slots;
    };
    SSchool school;
    school.classes = {2 + below(2), 2 + below(2), 0, 0, 0, 0};
    const std::vector<std::pair<std::string, int>> subjects = {
        {"语文", 6}, {"数学", 5 + below(2)}, {"英语", 4 + below(2)}, {"物理", 3},
        {"政治", 2}, {"体育", 3}, {"音乐", 2}, {"美术", 1 + below(2)}};
    for (const auto& [subject, weekly] : subjects)
        school.lessons[subject] = {weekly, weekly};
    // Two teachers a subject, each teaching some of the classes.
    int number = 0;
    for (const auto& [subject, weekly] : subjects) {
        const std::string first = "T" + std::to_string(++number);
        const std::string second = "T" + std::to_string(++number);
        for (const std::string& id : {first, second})
            school.teachers.push_back({id, id, 1955 + below(45), below(2) ? "男" : "女"});
        for (int grade = 1; grade <= 2; ++grade)
            for (int c = 1; c <= school.classes[static_cast<std::size_t>(grade - 1)]; ++c) {
                const std::string& id = below(2) ? first : second;
                school.assignments.push_back({id, id, grade, c, subject, weekly});
            }
    }
    school.subjectLevel = 1;
    school.allowed["体育"] = someSlots(20);
    school.allowed["物理"] = someSlots(25);
    school.sexLevel = 1;
    school.maleForbidden = someSlots(3);
    school.femaleForbidden = someSlots(3);
    school.other.ageLevel = 1;
    school.other.maleLessons = 4;
    school.other.femaleLessons = 3;
    school.other.peLevel = 1;
    school.other.peSchoolMax = 2;
    school.other.peGradeMax = 1;
    school.other.musicLevel = 1;
    school.other.musicSchoolMax = 1;
    school.teacherTimeLevel = 1;
    for (int t = 1; t <= number; t += 3)
        school.blocked.push_back({"T" + std::to_string(t), someSlots(5)});
    return school;
}

class PlacementDifferentialTest : public RunTest {};

TEST_F(PlacementDifferentialTest, TheWalkAndTheCompletionModelJudgeEveryCellAlike)
{
    int judged = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        Write(MakeSchool(random));
        CScriptedDialog quiet;
        CCourse course(quiet, clock, CCourse::EStart::Empty);
        CTecher_Course assignments(quiet, clock);
        ASSERT_TRUE(quiet.Silent()) << seed;

        // A random partial timetable as a walk leaves one: each class's
        // lessons in turn (语文's double lesson first), each at a random
        // free period its teacher has free and the placement test accepts.
        std::vector<std::pair<int, int>> classes;
        for (int grade = 1; grade <= 2; ++grade)
            for (int c = 1; c <= 3; ++c) {
                int count = 0;
                course.ClassCounts().GetClassCount(grade, count);
                if (c <= count)
                    classes.emplace_back(grade, c);
            }
        auto teacherFree = [&](const std::string& id, int day, int period) {
            for (const auto& [g, c] : classes) {
                std::string t, s;
                if (course.GetLesson(g, c, day, period, t, s) && t == id)
                    return false;
            }
            return true;
        };
        auto classFree = [&](int g, int c, int day, int period) {
            std::string t, s;
            return !course.GetLesson(g, c, day, period, t, s) || t.empty();
        };
        for (const auto& [g, c] : classes)
            course.SetLesson(g, c, 1, 1, "", "");
        for (int i = 0; i < assignments.GetCount(); ++i) {
            const CTecher_Course_Element* a = nullptr;
            assignments.GetAssignmentAt(i, a);
            const int keep = static_cast<int>(random() % static_cast<unsigned>(a->m_nWeekly + 1));
            const bool hasDouble = CPlacementRules::HasDoubleLesson(a->m_Subject, a->m_nWeekly);
            for (int lesson = 0; lesson < keep; ++lesson) {
                const bool asDouble = hasDouble && lesson == 0;
                for (int attempt = 0; attempt < 40; ++attempt) {
                    const int day = 1 + static_cast<int>(random() % 5);
                    const int period = 1 + static_cast<int>(random() % 7);
                    const int cells = asDouble ? 2 : 1;
                    if (asDouble && !CPlacementRules::CanStartDouble(period))
                        continue;
                    bool free = true;
                    for (int k = 0; k < cells; ++k)
                        free = free && classFree(a->m_nGradeNo, a->m_nClassNo, day, period + k)
                            && teacherFree(a->m_TeacherId, day, period + k);
                    if (!free
                        || !course.CheckPlacement(a->m_nGradeNo, a->m_nClassNo, day, period,
                                                  a->m_TeacherId, a->m_Subject, 1))
                        continue;
                    course.SetLesson(a->m_nGradeNo, a->m_nClassNo, day, period, a->m_TeacherId, a->m_Subject);
                    if (asDouble
                        && !course.CheckDoubleSecond(a->m_nGradeNo, a->m_nClassNo, day, period + 1,
                                                     a->m_TeacherId, a->m_Subject, 1)) {
                        course.SetLesson(a->m_nGradeNo, a->m_nClassNo, day, period, "", "");
                        continue;
                    }
                    if (asDouble)
                        course.SetLesson(a->m_nGradeNo, a->m_nClassNo, day, period + 1, a->m_TeacherId, a->m_Subject);
                    lesson += cells - 1;
                    break;
                }
                if (asDouble && lesson == 0)
                    break; // no double lesson, no single ones (as the walk)
            }
        }

        // The model takes the grid over whole.
        CSchoolModel model;
        std::string problem;
        ASSERT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
        CRepairSearch search(model, seed);
        search.Run(model.InitialPlacement(), [](int) { return false; });
        ASSERT_EQ(search.Best(), model.InitialPlacement()) << seed;

        // Every free cell, offered one unplaced unit of each class's subject.
        const auto& units = model.Units();
        std::vector<char> offered(model.ClassSubjects().size() * 2, 0);
        for (std::size_t u = 0; u < units.size(); ++u) {
            const auto& unit = units[u];
            if (model.InitialPlacement()[u] >= 0)
                continue;
            char& seen = offered[static_cast<std::size_t>(unit.classSubject * 2 + unit.size - 1)];
            if (seen)
                continue;
            seen = 1;
            const auto& cls = model.Classes()[static_cast<std::size_t>(unit.cls)];
            const std::string& id = model.Teachers()[static_cast<std::size_t>(unit.teacher)].id;
            const std::string& subject = model.Subjects()[static_cast<std::size_t>(unit.subject)];
            for (int slot = 0; slot < CSchoolModel::kSlots; ++slot) {
                const int day = CSchoolModel::DayOf(slot);
                const int period = CSchoolModel::PeriodOf(slot);
                if (unit.size == 2 && !CPlacementRules::CanStartDouble(period))
                    continue;
                bool free = true;
                for (int k = 0; k < unit.size; ++k)
                    free = free && classFree(cls.grade, cls.classNo, day, period + k)
                        && teacherFree(id, day, period + k);
                if (!free)
                    continue; // the walk's slot choice never offers it
                // Every rule but the even spread, which the walk keeps lesson
                // by lesson and the completion for the whole week.
                bool walk = course.CheckDoubleSecond(cls.grade, cls.classNo, day, period, id, subject, 1);
                if (walk && unit.size == 2) {
                    course.SetLesson(cls.grade, cls.classNo, day, period, id, subject);
                    walk = course.CheckDoubleSecond(cls.grade, cls.classNo, day, period + 1, id, subject, 1);
                    course.SetLesson(cls.grade, cls.classNo, day, period, "", "");
                }
                const bool completion = search.Fits(static_cast<int>(u), slot, false);
                ++judged;
                refused += walk ? 0 : 1;
                EXPECT_EQ(walk, completion) << "school " << seed << ", " << cls.name << " " << subject
                                            << (unit.size == 2 ? "连堂" : "") << " (" << id << ") at "
                                            << wug::DayName(day) << wug::PeriodName(period);
            }
        }
    }
    // Both verdicts occur often enough to mean something.
    EXPECT_GT(judged, 1000);
    EXPECT_GT(refused, judged / 10);
    EXPECT_LT(refused, judged - judged / 10);
}

} // namespace
