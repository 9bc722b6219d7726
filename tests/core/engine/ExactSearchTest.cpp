#include "RunTestSupport.h"
#include "SearchTestSupport.h"

#include "engine/ExactSearch.h"
#include "engine/SchoolModel.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

namespace {

using namespace run_test;

// The conflicts the search of the pinned school below may take.
constexpr int kPinnedConflicts = 2000;

// The school in the data folder, searched from scratch: nothing placed
// but its fixed lessons.
struct SSearch {
    explicit SSearch(IClock& clock)
        : course(quiet, clock)
        , assignments(quiet, clock)
    {
        search_test::KeepOnlyFixedLessons(course);
        std::string problem;
        EXPECT_TRUE(model.Build(course, assignments, clock.CurrentYear(), problem)) << problem;
        exact = std::make_unique<CExactSearch>(model);
    }
    CExactSearch::EVerdict Run(const CExactSearch::KeepGoing& keepGoing = [] { return true; })
    {
        return exact->Run({}, keepGoing);
    }
    CExactSearch::EVerdict RunFrom(const std::vector<int>& hint)
    {
        return exact->Run(hint, [] { return true; });
    }
    // The unit of the class's subject (classes in order from 0).
    std::size_t UnitOf(int cls, const std::string& subject) const
    {
        const auto& units = model.Units();
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].cls == cls && model.Subjects()[static_cast<std::size_t>(units[i].subject)] == subject)
                return i;
        ADD_FAILURE() << subject;
        return 0;
    }
    // The placement found, written into the timetable and audited.
    std::vector<std::string> AuditFound()
    {
        return search_test::AuditPlacement(course, assignments, model, exact->Placement(), exact->Teachers());
    }

    // The order matters: course and assignments are given quiet while they are built, and exact,
    // declared last, is destroyed before the model it was made from.
    CScriptedDialog quiet;
    CCourse course;
    CTecher_Course assignments;
    CSchoolModel model;
    std::unique_ptr<CExactSearch> exact;
};

class ExactSearchTest : public RunTest {};

TEST_F(ExactSearchTest, TheSmallExampleGetsATimetableThatKeepsEveryRule)
{
    folder.CopyExample("small");
    folder.Write("COURSE.txt", kEmptyTimetable);
    SSearch search(clock);
    ASSERT_EQ(search.Run(), CExactSearch::EVerdict::Found);
    EXPECT_EQ(search.AuditFound(), std::vector<std::string> {});
}

// Each school breaks one rule by one lesson, in a way no count of periods
// shows; its twin one lesson lighter has a timetable. The search must prove
// the first and solve the second, so that each rule is neither left out
// nor made stricter than it is.
TEST_F(ExactSearchTest, EachRuleIsKeptNeitherLooserNorStricter)
{
    const struct {
        const char* what;
        void (*change)(SSchool&, bool tooMany);
    } cases[] = {
        {"one teacher in periods 4 and 5 of a class",
         [](SSchool& s, bool tooMany) {
             s.lessons["政治"] = {tooMany ? 2 : 1};
             s.assignments = {{"A", "甲", 1, 1, "政治", tooMany ? 2 : 1}};
             s.subjectLevel = 1;
             s.allowed["政治"] = {{1, 4}, {1, 5}};
         }},
        {"a teacher in two classes at once",
         [](SSchool& s, bool tooMany) {
             s.classes = {2, 0, 0, 0, 0, 0};
             s.lessons["政治"] = {1};
             // 甲 has 4 lessons for 3 periods, though each class alone needs only 2 of them;
             // without 历史 there are 2 lessons in all.
             s.lessons["历史"] = {tooMany ? 1 : 0};
             s.assignments = {{"A", "甲", 1, 1, "政治", 1}, {"A", "甲", 1, 2, "政治", 1},
                              {"A", "甲", 1, 1, "历史", 1}, {"A", "甲", 1, 2, "历史", 1}};
             s.subjectLevel = 1;
             s.allowed["政治"] = {{1, 1}, {1, 2}, {1, 3}};
             s.allowed["历史"] = {{1, 1}, {1, 2}, {1, 3}};
         }},
        {"music at once beyond the school limit",
         [](SSchool& s, bool tooMany) {
             s.classes = {3, 0, 0, 0, 0, 0};
             s.lessons["音乐"] = {1};
             s.assignments = {{"A", "甲", 1, 1, "音乐", 1}, {"B", "乙", 1, 2, "音乐", 1},
                              {"C", "丙", 1, 3, "音乐", 1}};
             s.subjectLevel = 1;
             s.allowed["音乐"] = {{1, 5}, {1, 6}};
             s.other.musicLevel = 1;
             // Here the limit changes and not the lessons: the two periods hold 2 * 1 = 2 of the 3
             // classes, or 2 * 2 = 4.
             s.other.musicSchoolMax = tooMany ? 1 : 2;
         }},
        {"an older teacher's day",
         [](SSchool& s, bool tooMany) {
             s.lessons["政治"] = {tooMany ? 3 : 2};
             s.assignments = {{"B", "乙", 1, 1, "政治", tooMany ? 3 : 2}};
             s.teachers[1].birthYear = 1960;
             s.subjectLevel = 1;
             s.allowed["政治"] = {{1, 1}, {1, 2}, {1, 3}};
             s.other.ageLevel = 1;
             s.other.femaleLessons = 3; // two a day
         }},
        {"the even spread over the days",
         [](SSchool& s, bool tooMany) {
             s.lessons["数学"] = {tooMany ? 7 : 6};
             s.assignments = {{"A", "甲", 1, 1, "数学", tooMany ? 7 : 6}};
             s.subjectLevel = 1;
             for (int day = 1; day <= 5; ++day)
                 s.allowed["数学"].insert({day, 1});
             // With seven periods open, 7 lessons would have to fall 3, 1, 1, 1, 1, two more on
             // Monday than elsewhere; 6 lessons can fall 2, 1, 1, 1, 1, which the spread allows.
             s.allowed["数学"].insert({1, 2});
             s.allowed["数学"].insert({1, 3});
         }},
    };
    for (const auto& c : cases)
        for (const bool tooMany : {false, true}) {
            SSchool s;
            s.classes = {1, 0, 0, 0, 0, 0};
            s.teachers = {{"A", "甲", 1990, "男"}, {"B", "乙", 1990, "女"}, {"C", "丙", 1990, "男"}};
            c.change(s, tooMany);
            Write(s);
            SSearch search(clock);
            const auto verdict = search.Run();
            if (tooMany) {
                EXPECT_EQ(verdict, CExactSearch::EVerdict::NoTimetable) << c.what;
            } else {
                // ASSERT here, because AuditFound needs a placement to read.
                ASSERT_EQ(verdict, CExactSearch::EVerdict::Found) << c.what;
                EXPECT_EQ(search.AuditFound(), std::vector<std::string> {}) << c.what;
            }
        }
}

// Every period of the week filled: found when the week holds the lessons
// exactly, proved impossible when it is one period short of them.
TEST_F(ExactSearchTest, APackedWeekIsDecidedBothWays)
{
    const struct {
        const char* what;
        void (*change)(SSchool&, bool tooTight);
    } cases[] = {
        {"35 lessons, one period closed to every subject",
         [](SSchool& s, bool tooTight) {
             s.subjectLevel = 1;
             Slots week;
             for (int day = 1; day <= 5; ++day)
                 for (int period = 1; period <= 7; ++period)
                     if (!tooTight || day != 5 || period != 7)
                         week.insert({day, period});
             for (const auto& [subject, weekly] : s.lessons)
                 s.allowed[subject] = week;
         }},
        {"two full classes, one teacher's lesson in each, his periods",
         [](SSchool& s, bool tooTight) {
             s.classes = {2, 0, 0, 0, 0, 0};
             const std::vector<SAssignment> firstClass = s.assignments;
             for (const auto& a : firstClass)
                 if (a.subject != "美术") {
                     SAssignment other = a;
                     other.classNo = 2;
                     other.id += "2";
                     s.teachers.push_back({other.id, other.name + "2"});
                     s.assignments.push_back(other);
                 }
             s.lessons["美术"] = {1};
             s.lessons["劳技"] = {2};
             s.assignments.push_back({"A", "甲", 1, 1, "劳技", 2});
             s.assignments.push_back({"A", "甲", 1, 2, "劳技", 2});
             for (auto& a : s.assignments)
                 if (a.subject == "美术") {
                     a.weekly = 1;
                     const SAssignment second {a.id, a.name, 1, 2, "美术", 1};
                     s.assignments.push_back(second);
                     break;
                 }
             // 甲 gives 美术 and 劳技 in both classes: six lessons, in five
             // periods of his, or in six.
             s.teacherTimeLevel = 1;
             Slots blocked;
             for (int day = 1; day <= 5; ++day)
                 for (int period = 1; period <= 7; ++period)
                     if (day > 1 || period > (tooTight ? 5 : 6))
                         blocked.insert({day, period});
             s.blocked = {{"A", blocked}};
         }},
    };
    for (const auto& c : cases)
        for (const bool tooTight : {false, true}) {
            SSchool s;
            const char* subjects[] = {"数学", "物理", "英语", "化学", "政治", "生物", "历史", "地理"};
            int n = 0;
            for (const char* subject : subjects) {
                const std::string id = "T" + std::to_string(++n);
                s.teachers.push_back({id, "师" + std::to_string(n)});
                s.lessons[subject] = {4};
                s.assignments.push_back({id, "师" + std::to_string(n), 1, 1, subject, 4});
            }
            s.teachers.push_back({"A", "甲"});
            s.lessons["美术"] = {3};
            s.assignments.push_back({"A", "甲", 1, 1, "美术", 3});
            c.change(s, tooTight);
            Write(s);
            SSearch search(clock);
            const auto verdict = search.Run();
            if (tooTight) {
                EXPECT_EQ(verdict, CExactSearch::EVerdict::NoTimetable) << c.what;
            } else {
                ASSERT_EQ(verdict, CExactSearch::EVerdict::Found) << c.what;
                EXPECT_EQ(search.AuditFound(), std::vector<std::string> {}) << c.what;
            }
        }
}

// The search starts from the hint's lessons; when they stand in the way,
// it lets them go rather than give up, and it proves what no hint helps.
TEST_F(ExactSearchTest, AHintThatStandsInTheWayIsLetGo)
{
    for (const bool tooTight : {false, true}) {
        SSchool s;
        s.classes = {2, 0, 0, 0, 0, 0};
        s.teachers = {{"A", "甲"}, {"B", "乙"}, {"C", "丙"}};
        s.lessons["政治"] = {1};
        s.lessons["历史"] = {1};
        s.assignments = {{"A", "甲", 1, 1, "政治", 1}, {"C", "丙", 1, 2, "政治", 1},
                         {"B", "乙", 1, 1, "历史", 1}, {"B", "乙", 1, 2, "历史", 1}};
        s.subjectLevel = 1;
        s.allowed["历史"] = {{1, 1}, {1, 2}};
        s.allowed["政治"] = tooTight ? Slots {{1, 2}} : Slots {{1, 1}, {1, 2}};
        s.teacherTimeLevel = 1;
        s.blocked = {{"C", {{1, 1}}}};
        Write(s);
        SSearch search(clock);
        // (1)班 历史 first, 政治 second; (2)班 政治 second (丙 may not
        // teach first), its 历史 left out: it can go first only if (1)班
        // changes its order.
        std::vector<int> hint(search.model.Units().size(), -1);
        hint[search.UnitOf(0, "历史")] = CSchoolModel::Slot(1, 1);
        hint[search.UnitOf(0, "政治")] = CSchoolModel::Slot(1, 2);
        hint[search.UnitOf(1, "政治")] = CSchoolModel::Slot(1, 2);
        const auto verdict = search.RunFrom(hint);
        if (tooTight) {
            EXPECT_EQ(verdict, CExactSearch::EVerdict::NoTimetable);
        } else {
            ASSERT_EQ(verdict, CExactSearch::EVerdict::Found);
            EXPECT_EQ(search.AuditFound(), std::vector<std::string> {});
            EXPECT_EQ(search.exact->Placement()[search.UnitOf(0, "历史")], CSchoolModel::Slot(1, 2));
        }
    }
}

// The proof rests on the third class alone, and a search of only some
// classes is as if the school had only those.
TEST_F(ExactSearchTest, TheProofNamesTheClassesItRestsOn)
{
    Write(search_test::ThirdClassWithoutItsPeriod());
    SSearch search(clock);
    ASSERT_EQ(search.Run(), CExactSearch::EVerdict::NoTimetable);
    EXPECT_EQ(search.exact->ProofClasses(), std::vector<int> {2});

    const struct {
        std::vector<char> classes;
        CExactSearch::EVerdict verdict;
    } parts[] = {
        {{0, 0, 1}, CExactSearch::EVerdict::NoTimetable},
        {{1, 1, 0}, CExactSearch::EVerdict::Found},
        {{1, 0, 0}, CExactSearch::EVerdict::Found},
    };
    for (const auto& part : parts) {
        SSearchScope scope;
        scope.classes = part.classes;
        CExactSearch exact(search.model, CExactSearch::EEncoding::Rules, scope);
        EXPECT_EQ(exact.Run({}, [] { return true; }), part.verdict);
        if (part.verdict != CExactSearch::EVerdict::Found)
            continue;
        for (std::size_t i = 0; i < search.model.Units().size(); ++i) {
            const bool inPart = part.classes[static_cast<std::size_t>(search.model.Units()[i].cls)] != 0;
            EXPECT_EQ(exact.Placement()[i] >= 0, inPart);
        }
    }
}

// The other classes frozen where a timetable has them: the part's lessons
// fit around their teachers and their 体育, and what is found is a
// timetable of the whole school.
TEST_F(ExactSearchTest, APartFitsAroundTheFrozenClasses)
{
    folder.CopyExample("school");
    folder.Write("COURSE.txt", kEmptyTimetable);
    {
        SSearch first(clock);
        ASSERT_EQ(first.Run(), CExactSearch::EVerdict::Found);
        std::vector<int> hint = first.exact->Placement();
        SSearchScope scope;
        scope.classes.assign(first.model.Classes().size(), 0);
        scope.classes[0] = 1;
        for (std::size_t i = 0; i < hint.size(); ++i)
            if (first.model.Units()[i].cls == 0)
                hint[i] = -1;
        scope.frozen = hint;
        first.exact = std::make_unique<CExactSearch>(first.model, CExactSearch::EEncoding::Rules, scope);
        ASSERT_EQ(first.RunFrom(hint), CExactSearch::EVerdict::Found);
        EXPECT_TRUE(first.AuditFound().empty());
    }

    // Two classes whose lessons can only stand in Monday's first period:
    // alone the second has room, not beside the first frozen there.
    struct SCase {
        const char* what;
        SSchool school;
    };
    SCase cases[2];
    cases[0].what = "one teacher";
    cases[0].school.classes = {2, 0, 0, 0, 0, 0};
    cases[0].school.lessons["数学"] = {1};
    cases[0].school.teachers = {{"A", "甲"}};
    cases[0].school.assignments = {{"A", "甲", 1, 1, "数学", 1}, {"A", "甲", 1, 2, "数学", 1}};
    cases[0].school.subjectLevel = 1;
    cases[0].school.allowed["数学"] = {{1, 1}};
    cases[1].what = "one class at 体育 at once";
    cases[1].school.classes = {2, 0, 0, 0, 0, 0};
    cases[1].school.lessons["体育"] = {1};
    cases[1].school.teachers = {{"A", "甲"}, {"B", "乙"}};
    cases[1].school.assignments = {{"A", "甲", 1, 1, "体育", 1}, {"B", "乙", 1, 2, "体育", 1}};
    cases[1].school.subjectLevel = 1;
    cases[1].school.allowed["体育"] = {{1, 1}};
    cases[1].school.other.peLevel = 1;
    cases[1].school.other.peSchoolMax = 1;
    for (const SCase& c : cases) {
        Write(c.school);
        SSearch search(clock);
        SSearchScope scope;
        scope.classes = {0, 1};
        std::vector<int> frozen(search.model.Units().size(), -1);
        frozen[search.UnitOf(0, c.school.assignments[0].subject)] = 0;
        for (const bool withFrozen : {false, true}) {
            if (withFrozen)
                scope.frozen = frozen;
            CExactSearch exact(search.model, CExactSearch::EEncoding::Rules, scope);
            EXPECT_EQ(exact.Run({}, [] { return true; }),
                      withFrozen ? CExactSearch::EVerdict::NoTimetable : CExactSearch::EVerdict::Found)
                << c.what << (withFrozen ? ", frozen" : "");
        }
    }
}

// A long search renews its solver to bound its memory: with a bound of no
// learnt clauses and slices from 20 conflicts, the search of the bundled
// school renews it several times and still finds a timetable, and a
// school without one is still proved so.
TEST_F(ExactSearchTest, ASearchThatRenewsItsSolverStillDecides)
{
    folder.CopyExample("school");
    folder.Write("COURSE.txt", kEmptyTimetable);
    SSearch search(clock);
    search.exact->BoundLearntClauses(0, 20);
    ASSERT_EQ(search.Run(), CExactSearch::EVerdict::Found);
    EXPECT_GT(search.exact->Renewals(), 1);
    EXPECT_EQ(search.AuditFound(), std::vector<std::string> {});

    Write(search_test::ThirdClassWithoutItsPeriod());
    SSearch proof(clock);
    proof.exact->BoundLearntClauses(0, 1);
    EXPECT_EQ(proof.Run(), CExactSearch::EVerdict::NoTimetable);
}

// A school packed by its teachers' time: the bundled school with every
// teacher blocked in every period he is free in a timetable of its own.
// Searched from scratch, the solver finds a timetable within a bound of
// conflicts only where it keeps the phases it finds good, rather than
// coming back to every lesson unplaced.
TEST_F(ExactSearchTest, APinnedSchoolGetsATimetable)
{
    // The school as the bound of conflicts was set for: without its
    // teachers' day caps and exclusive teachers, which the pinned periods
    // make much harder to keep.
    folder.CopyExample("school");
    std::filesystem::remove(folder.Path() / "JSRKL.txt");
    std::filesystem::remove(folder.Path() / "JSHC.txt");
    folder.Write("COURSE.txt", kEmptyTimetable);
    SSearch first(clock);
    ASSERT_EQ(first.Run(), CExactSearch::EVerdict::Found);
    SSchool pinned;
    pinned.teacherTimeLevel = 1;
    std::vector<Slots> taught(first.model.Teachers().size());
    const auto& units = first.model.Units();
    for (std::size_t i = 0; i < units.size(); ++i)
        for (int k = 0; k < units[i].size; ++k) {
            const int slot = first.exact->Placement()[i] + k;
            taught[static_cast<std::size_t>(first.exact->Teachers()[i])].insert(
                {CSchoolModel::DayOf(slot), CSchoolModel::PeriodOf(slot)});
        }
    for (std::size_t t = 0; t < taught.size(); ++t) {
        Slots free;
        for (const Slot& slot : AllSlots())
            if (!taught[t].contains(slot))
                free.insert(slot);
        if (!free.empty())
            pinned.blocked.emplace_back(first.model.Teachers()[t].id, free);
    }
    folder.Write("JSSJYS.txt", TeacherTimeFile(pinned));

    SSearch search(clock);
    search.exact->LimitConflicts(kPinnedConflicts);
    ASSERT_EQ(search.Run(), CExactSearch::EVerdict::Found);
    EXPECT_EQ(search.AuditFound(), std::vector<std::string> {});
}

TEST_F(ExactSearchTest, AStopEndsTheSearch)
{
    folder.CopyExample("school");
    folder.Write("COURSE.txt", kEmptyTimetable);
    SSearch search(clock);
    int asked = 0;
    // The callback says go on twice and stop at the third call. Exactly three calls show that the
    // search does not ask again after a no.
    EXPECT_EQ(search.Run([&] { return ++asked < 3; }), CExactSearch::EVerdict::Stopped);
    EXPECT_EQ(asked, 3);
}

// Also while it searches around a hint: a timetable with one class's
// lessons taken out.
TEST_F(ExactSearchTest, AStopEndsTheSearchAroundTheHint)
{
    folder.CopyExample("school");
    folder.Write("COURSE.txt", kEmptyTimetable);
    SSearch first(clock);
    ASSERT_EQ(first.Run(), CExactSearch::EVerdict::Found);
    std::vector<int> hint = first.exact->Placement();
    for (std::size_t i = 0; i < hint.size(); ++i)
        if (first.model.Units()[i].cls == 0)
            hint[i] = -1;
    SSearch search(clock);
    int asked = 0;
    EXPECT_EQ(search.exact->Run(hint, [&] { return ++asked < 2; }), CExactSearch::EVerdict::Stopped);
    EXPECT_EQ(asked, 2);
}

} // namespace
