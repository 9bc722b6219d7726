#include "support/ScanClock.h"
#include "CourseTestSupport.h"

#include <cstdint>
#include <deque>
#include <tuple>

namespace {

using namespace course_test;

// The C library generator as the draw rule describes it: the first value
// after seeding with `seed`, then |r| mod n, with 0 standing for n.
int Draw(std::int64_t seed, int n)
{
    const std::uint32_t state = static_cast<std::uint32_t>(seed) * 214013u + 2531011u;
    const int r = static_cast<int>((state >> 16) & 0x7FFF);
    return r % n == 0 ? n : r % n;
}

// A clock whose millisecond readings come from a list (the last repeats).
class CListClock : public CFakeClock {
public:
    explicit CListClock(std::deque<std::int64_t> readings) : m_readings(std::move(readings)) {}
    std::int64_t Milliseconds() override
    {
        const std::int64_t value = m_readings.front();
        if (m_readings.size() > 1)
            m_readings.pop_front();
        return value;
    }

private:
    std::deque<std::int64_t> m_readings;
};

class CoursePlacementTest : public CourseTest {
protected:
    CoursePlacementTest()
    {
        school.classes = {2, 1, 1, 0, 2, 0};
        school.liberal5 = "2";
    }
    // Slots are chosen while a run goes: its stop flag is set.
    std::atomic<int> running {1};

    // Puts `teacher` into class (grade, classNo) at every listed slot.
    static void Occupy(CCourse& course, int grade, int classNo, const Slots& slots,
                       const std::string& teacher, const std::string& subject = "数学")
    {
        for (const auto& [day, period] : slots)
            ASSERT_TRUE(course.SetLesson(grade, classNo, day, period, teacher, subject));
    }
    static Slots SlotsOf(const std::vector<std::string>& texts)
    {
        Slots slots;
        for (const auto& text : texts) {
            const auto comma = text.find(',');
            slots.insert({std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))});
        }
        return slots;
    }
};

TEST_F(CoursePlacementTest, SlotListsKeepTextsAndRepeats)
{
    auto course = Build();
    course->BlacklistSlot(3, 5);
    course->BlacklistSlot(3, 5);
    course->BlacklistSlot(1, 7);
    EXPECT_EQ(course->GetSlotBlacklist(), (std::vector<std::string> {"3,5", "3,5", "1,7"}));
    EXPECT_TRUE(course->IsSlotBlacklisted(3, 5));
    EXPECT_TRUE(course->IsSlotBlacklisted(1, 7));
    EXPECT_FALSE(course->IsSlotBlacklisted(5, 3));
    EXPECT_FALSE(course->IsSlotBlacklisted(7, 1));
    course->ClearSlotBlacklist();
    EXPECT_TRUE(course->GetSlotBlacklist().empty());
    EXPECT_FALSE(course->IsSlotBlacklisted(3, 5));

    course->RejectSlot(2, 4);
    course->RejectSlot(2, 4);
    EXPECT_EQ(course->GetRejectedSlots(), (std::vector<std::string> {"2,4", "2,4"}));
    course->ClearRejectedSlots();
    EXPECT_TRUE(course->GetRejectedSlots().empty());
}

TEST_F(CoursePlacementTest, BusySlotsOfTeacherAndClassAreBlacklistedOnce)
{
    auto course = Build();
    Occupy(*course, 1, 2, {{1, 1}, {2, 2}}, "T1");     // the teacher elsewhere
    Occupy(*course, 2, 1, {{2, 2}, {4, 7}}, "T1");
    Occupy(*course, 1, 1, {{1, 1}, {3, 3}}, "T2");     // the class itself
    Occupy(*course, 1, 2, {{5, 5}}, "T2");             // neither
    course->SetLesson(1, 1, 5, 1, "", "自习");          // no teacher: free for the rules
    course->BuildSlotBlacklist("T1", 1, 1);
    const auto entries = course->GetSlotBlacklist();
    EXPECT_EQ(entries.size(), 4u); // 1,1 is busy twice but listed once
    EXPECT_EQ(SlotsOf(entries), (Slots {{1, 1}, {2, 2}, {4, 7}, {3, 3}}));
}

TEST_F(CoursePlacementTest, ChooseSlotFailsAtOnceWhenNothingIsFree)
{
    struct Case {
        const char* what;
        std::function<void(CCourse&)> setUp;
    };
    const Case cases[] = {
        {"class full", [](CCourse& c) { Occupy(c, 1, 1, AllSlots(), "T2"); }},
        {"teacher busy in all 35",
         [](CCourse& c) {
             Slots first, second;
             for (const auto& slot : AllSlots())
                 (slot.first <= 2 ? first : second).insert(slot);
             Occupy(c, 1, 2, first, "T1");
             Occupy(c, 2, 1, second, "T1");
         }},
        {"all rejected",
         [](CCourse& c) {
             for (const auto& [day, period] : AllSlots())
                 c.RejectSlot(day, period);
         }},
        {"busy and rejected together",
         [](CCourse& c) {
             for (const auto& [day, period] : AllSlots())
                 (day == 3 ? c.RejectSlot(day, period) : (void)c.SetLesson(1, 1, day, period, "T2", "英语"));
         }},
    };
    for (const auto& c : cases)
        for (const bool doubleLesson : {false, true}) {
            auto course = Build();
            c.setUp(*course);
            int day = -1, period = -1;
            EXPECT_FALSE(course->ChooseSlot("T1", 1, 1, day, period, doubleLesson, running)) << c.what;
            EXPECT_EQ(day, -1);
            EXPECT_EQ(period, -1);
            EXPECT_EQ(course->GetRandomCounter(), 0) << c.what; // not a single draw
            CCourse_Element* element = nullptr;
            EXPECT_TRUE(course->FindTimetable(1, 1, element)) << c.what; // made if missing
        }
}

TEST_F(CoursePlacementTest, AClassOutsideTheCountsGetsOneTimetable)
{
    auto course = Build();
    int day = 0, period = 0;
    ASSERT_TRUE(course->ChooseSlot("T1", 1, 9, day, period, false, running));
    ASSERT_EQ(course->GetCount(), 1);
    Occupy(*course, 1, 9, {{day, period}}, "T2");
    for (int call = 0; call < 50; ++call) {
        clock.seconds += 7;
        int d = 0, p = 0;
        ASSERT_TRUE(course->ChooseSlot("T1", 1, 9, d, p, false, running));
        EXPECT_NE(Slot(d, p), Slot(day, period)); // its own lesson is seen
    }
    EXPECT_EQ(course->GetCount(), 1);
}

TEST_F(CoursePlacementTest, DrawsFollowTheSeedRule)
{
    clock.seconds = 1'234'567;
    auto course = Build();
    int day = 0, period = 0;
    ASSERT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, false, running));
    EXPECT_EQ(day, Draw(clock.seconds + 1, 5));
    EXPECT_EQ(period, Draw(clock.seconds + 2, 7));
    EXPECT_EQ(course->GetRandomCounter(), 2);
    ASSERT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, false, running));
    EXPECT_EQ(day, Draw(clock.seconds + 3, 5));
    EXPECT_EQ(period, Draw(clock.seconds + 4, 7));

    // The counter runs to 31999 and starts again at 0.
    for (int call = 2; call < 15999; ++call)
        ASSERT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, false, running));
    EXPECT_EQ(course->GetRandomCounter(), 31998);
    ASSERT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, false, running));
    EXPECT_EQ(course->GetRandomCounter(), 0);
    EXPECT_EQ(day, Draw(clock.seconds + 31999, 5));
    EXPECT_EQ(period, Draw(clock.seconds + 0, 7));
}

TEST_F(CoursePlacementTest, NoBusyOrRejectedSlotIsEverProposed)
{
    auto course = Build();
    const Slots classBusy {{1, 1}, {1, 2}, {2, 5}, {5, 7}, {3, 3}};
    const Slots teacherBusy {{1, 3}, {4, 4}, {2, 6}};
    Slots rejected;
    for (int period = 1; period <= 7; ++period) {
        rejected.insert({3, period});
        rejected.insert({4, period});
    }
    Occupy(*course, 1, 1, classBusy, "T2");
    Occupy(*course, 2, 1, teacherBusy, "T1");
    Slots blocked = classBusy;
    blocked.insert(teacherBusy.begin(), teacherBusy.end());
    blocked.insert(rejected.begin(), rejected.end());

    Slots proposed;
    for (int call = 0; call < 300; ++call) {
        clock.seconds = 1'700'000'000 + call * 13;
        course->ClearRejectedSlots();
        for (const auto& [d, p] : rejected)
            course->RejectSlot(d, p);
        int day = 0, period = 0;
        ASSERT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, false, running));
        ASSERT_TRUE(day >= 1 && day <= 5 && period >= 1 && period <= 7);
        EXPECT_EQ(blocked.count({day, period}), 0u) << day << "," << period;
        proposed.insert({day, period});
        // The blacklist of the call: busy slots and rejected slots, once each.
        const auto entries = course->GetSlotBlacklist();
        EXPECT_EQ(entries.size(), blocked.size());
        EXPECT_EQ(SlotsOf(entries), blocked);
    }
    EXPECT_GT(proposed.size(), 1u); // the draws do wander
}

TEST_F(CoursePlacementTest, DoubleLessonsAvoidPeriodsFourAndSevenAndBusyNeighbours)
{
    auto course = Build();
    const Slots classBusy {{1, 2}, {2, 3}, {3, 6}, {5, 1}};
    const Slots teacherBusy {{1, 5}, {4, 2}};
    const Slots rejected {{2, 1}, {5, 5}};
    Occupy(*course, 1, 1, classBusy, "T2");
    Occupy(*course, 1, 2, teacherBusy, "T1");
    Slots blocked = classBusy;
    blocked.insert(teacherBusy.begin(), teacherBusy.end());
    blocked.insert(rejected.begin(), rejected.end());
    for (int call = 0; call < 300; ++call) {
        clock.seconds = 1'600'000'000 + call * 31;
        course->ClearRejectedSlots();
        for (const auto& [d, p] : rejected)
            course->RejectSlot(d, p);
        int day = 0, period = 0;
        ASSERT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, true, running));
        EXPECT_NE(period, 4);
        EXPECT_NE(period, 7);
        EXPECT_EQ(blocked.count({day, period}), 0u) << day << "," << period;
        EXPECT_EQ(blocked.count({day, period + 1}), 0u) << day << "," << period;
    }
}

TEST_F(CoursePlacementTest, DoubleLessonWithoutAFreePairFailsWhenDrawnFoursAndSevensFillTheList)
{
    auto course = Build();
    Slots busy; // periods 2, 3 and 6 of every day: no two free neighbours
    for (int day = 1; day <= 5; ++day)
        for (int period : {2, 3, 6})
            busy.insert({day, period});
    Occupy(*course, 1, 1, busy, "T2");
    int day = -1, period = -1;
    EXPECT_FALSE(course->ChooseSlot("T1", 1, 1, day, period, true, running));
    EXPECT_EQ(day, -1);
    EXPECT_EQ(period, -1);
    const auto entries = course->GetSlotBlacklist();
    EXPECT_EQ(entries.size(), 35u); // 15 busy slots and 20 drawn slots of period 4 or 7
    for (std::size_t i = busy.size(); i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].back() == '4' || entries[i].back() == '7') << entries[i];
    // A single lesson still finds a slot.
    EXPECT_TRUE(course->ChooseSlot("T1", 1, 1, day, period, false, running));
}

TEST_F(CoursePlacementTest, AfterTwoMinutesTheSlotsAreScannedInOrder)
{
    struct Case {
        const char* what;
        Slots busy;
        Slots rejected;
        bool doubleLesson;
        bool found;
        Slot expected;
    };
    const Case cases[] = {
        {"single, empty class", {}, {}, false, true, {1, 1}},
        {"single", {{1, 1}, {1, 2}}, {{1, 3}}, false, true, {1, 4}},
        {"double may take periods 3 and 4", {{1, 1}, {1, 2}}, {}, true, true, {1, 3}},
        {"double never starts at 4", {{1, 1}, {1, 2}, {1, 3}}, {}, true, true, {1, 5}},
        {"double needs the next period free", {{1, 2}, {1, 6}}, {{1, 4}}, true, true, {2, 1}},
        {"double never starts at 7",
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 2}, {2, 3}, {2, 6}}, {}, true, true,
         {3, 1}},
        {"no pair at all", {}, {}, true, false, {0, 0}},
    };
    for (const auto& c : cases) {
        CScanClock scan;
        WriteSchool(folder, school);
        folder.Write(CCourse::kFileName, kEmptyTimetable);
        CCourse course(dialog, scan);
        Slots busy = c.busy;
        if (!c.found) // periods 2, 3 and 6 busy: no double lesson fits
            for (int day = 1; day <= 5; ++day)
                for (int period : {2, 3, 6})
                    busy.insert({day, period});
        Occupy(course, 1, 1, busy, "T2");
        for (const auto& [d, p] : c.rejected)
            course.RejectSlot(d, p);
        int day = 0, period = 0;
        EXPECT_EQ(course.ChooseSlot("T1", 1, 1, day, period, c.doubleLesson, running), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(Slot(day, period), c.expected) << c.what;
        }
        EXPECT_EQ(course.GetRandomCounter(), 0) << c.what; // scanned, not drawn
        EXPECT_LT(course.GetSlotBlacklist().size(), 35u) << c.what;
    }
}

// A double lesson whose every possible start has its second period busy:
// the draws miss until the two minutes are up. Once a stop has been asked
// for, no draw is made.
TEST_F(CoursePlacementTest, AStopEndsTheDrawsAtOnce)
{
    auto course = Build();
    Slots busy;
    for (int day = 1; day <= 5; ++day)
        for (int period : {2, 4, 6})
            busy.insert({day, period});
    Occupy(*course, 1, 1, busy, "T2");
    running = 0;
    int day = 0, period = 0;
    const bool chosen = course->ChooseSlot("T1", 1, 1, day, period, true, running);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(course->GetRandomCounter(), 0);
}

TEST_F(CoursePlacementTest, TheScanStartsOnlyAfterMoreThan120000Milliseconds)
{
    clock.seconds = 1'700'000'123;
    // The first draw of this second does not give day 1, period 1.
    const Slot drawn {Draw(clock.seconds + 1, 5), Draw(clock.seconds + 2, 7)};
    ASSERT_NE(drawn, Slot(1, 1));
    for (const auto& [elapsed, expected] :
         {std::pair {120000, drawn}, std::pair {120001, Slot {1, 1}}}) {
        CListClock timed({5000, 5000 + elapsed});
        timed.seconds = clock.seconds;
        WriteSchool(folder, school);
        folder.Write(CCourse::kFileName, kEmptyTimetable);
        CCourse course(dialog, timed);
        int day = 0, period = 0;
        ASSERT_TRUE(course.ChooseSlot("T1", 1, 1, day, period, false, running));
        EXPECT_EQ(Slot(day, period), expected) << elapsed;
    }
}

TEST_F(CoursePlacementTest, HasDoubleLessonLooksForTwoNeighbouring语文Lessons)
{
    struct Case {
        const char* what;
        Slots chinese;
        bool expected;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"periods 4 and 5 only", {{2, 4}, {2, 5}}, false},
        {"period 7 and the next morning", {{2, 7}, {3, 1}}, false},
        {"two apart", {{1, 1}, {1, 3}}, false},
        {"periods 1 and 2", {{1, 1}, {1, 2}}, true},
        {"periods 3 and 4", {{4, 3}, {4, 4}}, true},
        {"periods 6 and 7", {{5, 6}, {5, 7}}, true},
    };
    for (const auto& c : cases) {
        auto course = Build();
        course->SetLesson(1, 1, 1, 6, "T1", "数学"); // the class has a timetable
        Occupy(*course, 1, 1, c.chinese, "T1", "语文");
        EXPECT_EQ(course->HasDoubleLesson(1, 1, "语文"), c.expected) << c.what;
        EXPECT_TRUE(course->HasDoubleLesson(1, 1, "数学")) << c.what;
    }
    auto course = Build();
    EXPECT_FALSE(course->HasDoubleLesson(1, 1, "语文")); // no timetable
    EXPECT_TRUE(course->HasDoubleLesson(1, 1, "数学"));
    EXPECT_TRUE(course->HasDoubleLesson(9, 9, "英语"));
}

TEST_F(CoursePlacementTest, SubjectPeriodsBindFromTheirLevel)
{
    school.allowed["数学"] = {{1, 1}, {2, 2}};
    struct Case { int level, threshold, day, period; const char* subject; bool ok; };
    const Case cases[] = {
        {1, 1, 1, 1, "数学", true},  {1, 1, 2, 2, "数学", true},  {1, 1, 1, 2, "数学", false},
        {1, 1, 5, 7, "数学", false}, {1, 1, 1, 2, "英语", true},  // no section: anywhere
        {0, 1, 1, 2, "数学", true},  {-1, 1, 1, 2, "数学", true}, {1, 2, 1, 2, "数学", true},
        {10, 8, 1, 2, "数学", false}, {10, 10, 1, 2, "数学", false}, {10, 11, 1, 2, "数学", true},
    };
    for (const auto& c : cases) {
        school.subjectLevel = c.level;
        auto course = Build();
        EXPECT_EQ(course->CheckPlacement(1, 1, c.day, c.period, "T2", c.subject, c.threshold), c.ok)
            << c.level << " " << c.threshold << " " << c.day << "," << c.period << " " << c.subject;
    }
}

TEST_F(CoursePlacementTest, SexPeriodsBindForKnownTeachers)
{
    school.sexLevel = 1;
    school.femaleForbidden = {{5, 7}};
    school.maleForbidden = {{1, 1}};
    auto course = Build();
    struct Case { const char* teacher; Slot slot; bool ok; };
    for (const Case& c : {Case {"T1", {5, 7}, false}, Case {"T1", {1, 1}, true},
                         Case {"T2", {1, 1}, false}, Case {"T2", {5, 7}, true},
                         Case {"T9", {1, 1}, true}, Case {"T9", {5, 7}, true}})
        EXPECT_EQ(course->CheckPlacement(1, 1, c.slot.first, c.slot.second, c.teacher, "英语", 1),
                  c.ok)
            << c.teacher << " " << c.slot.first << "," << c.slot.second;
    school.sexLevel = 0;
    course = Build();
    EXPECT_TRUE(course->CheckPlacement(1, 1, 5, 7, "T1", "英语", 1));
}

TEST_F(CoursePlacementTest, AgeRuleCountsTheDayWithTheProposedLesson)
{
    clock.year = 2026;
    school.other.ageLevel = 1;
    school.other.femaleAge = 55;
    school.other.femaleLessons = 4;
    school.other.maleAge = 58;
    school.other.maleLessons = 3;
    school.teachers = {{"F60", "甲", 1966, "女"}, {"M59", "乙", 1967, "男"},
                       {"M57", "丙", 1969, "男"}, {"F0", "丁", 2026, "女"},
                       {"FN", "戊", 2030, "女"},  {"X66", "己", 1960, "其他"},
                       {"F55", "庚", 1971, "女"}};
    struct Case { const char* teacher; int before; bool ok; };
    const Case cases[] = {
        {"F60", 2, true},  {"F60", 3, false}, // 3 + the proposed one reach the limit 4
        {"M59", 1, true},  {"M59", 2, false},
        {"M57", 5, true},                     // not older than 58 (women's age would refuse)
        {"F55", 5, true},                     // 55 is not older than 55
        {"F0", 6, true},   {"FN", 6, true},   // age 0 or less: never refused
        {"X66", 2, true},  {"X66", 3, false}, // any other sex takes the women's rule
    };
    for (const auto& c : cases) {
        auto course = Build();
        // Lessons on day 1 in other classes, and more on day 2 that do not count.
        const std::pair<int, int> classes[] = {{1, 2}, {2, 1}, {3, 1}};
        for (int i = 0; i < c.before; ++i)
            course->SetLesson(classes[i % 3].first, classes[i % 3].second, 1, i / 3 + 2, c.teacher,
                              "英语");
        for (int period = 1; period <= 5; ++period)
            course->SetLesson(1, 2, 2, period, c.teacher, "英语");
        EXPECT_EQ(course->CheckPlacement(1, 1, 1, 1, c.teacher, "英语", 1), c.ok)
            << c.teacher << " with " << c.before;
        EXPECT_TRUE(course->CheckPlacement(1, 1, 3, 1, c.teacher, "英语", 1)) << c.teacher;
    }
    school.other.ageLevel = 0;
    auto course = Build();
    for (int period = 2; period <= 7; ++period)
        course->SetLesson(1, 2, 1, period, "F60", "英语");
    EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 1, "F60", "英语", 1));
}

TEST_F(CoursePlacementTest, PhysicalEducationAndMusicCountTheProposedClass)
{
    school.classes = {2, 1, 1, 0, 0, 0};
    school.other.peLevel = 1;
    school.other.peSchoolMax = 2;
    school.other.peGradeMax = 1;
    school.other.musicLevel = 1;
    school.other.musicSchoolMax = 1;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> others; // classes already having the subject at 1,1
        const char* subject;
        bool ok;
    };
    const Case cases[] = {
        {"alone", {}, "体育", true},
        {"same grade", {{1, 2}}, "体育", false},
        {"other grade", {{2, 1}}, "体育", true},
        {"school full", {{2, 1}, {3, 1}}, "体育", false},
        {"music alone", {}, "音乐", true},
        {"music elsewhere", {{3, 1}}, "音乐", false},
    };
    for (const auto& c : cases) {
        auto course = Build();
        for (const auto& [g, cl] : c.others)
            course->SetLesson(g, cl, 1, 1, "T3", c.subject);
        EXPECT_EQ(course->CheckPlacement(1, 1, 1, 1, "T2", c.subject, 1), c.ok) << c.what;
        EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 2, "T2", c.subject, 1)) << c.what;
        EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 1, "T2", "数学", 1)) << c.what;
    }
    school.other.peLevel = 0;
    school.other.musicLevel = 0;
    auto course = Build();
    for (const auto& [g, cl] : {std::pair {1, 2}, {2, 1}, {3, 1}}) {
        course->SetLesson(g, cl, 1, 1, "T3", "体育");
        course->SetLesson(g, cl, 1, 2, "T3", "音乐");
    }
    EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 1, "T2", "体育", 1));
    EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 2, "T2", "音乐", 1));
}

TEST_F(CoursePlacementTest, SubjectsOfFiveOrMoreLessonsSpreadOverTheDays)
{
    school.lessons["数学"] = {5, 5, 5, 5, 5, 4, 5, 5};
    school.lessons["英语"] = {4, 4, 4, 4, 4, 4, 4, 4};
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T2", "数学");
    course->SetLesson(1, 1, 1, 2, "T2", "英语");
    course->SetLesson(1, 1, 1, 3, "T2", "英语");
    EXPECT_FALSE(course->CheckPlacement(1, 1, 1, 5, "T2", "数学", 1));
    EXPECT_FALSE(course->CheckOver5Rule("数学", 1, 1, false, 1, 6, 7));
    EXPECT_TRUE(course->CheckOver5Rule("数学", 1, 1, false, 1, 6, 8)); // above 7: off
    EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 5, "T2", "数学", 8));
    EXPECT_TRUE(course->CheckPlacement(1, 1, 2, 5, "T2", "数学", 1));
    EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 4, "T2", "英语", 1)); // 4 a week: no rule
    for (int day = 2; day <= 4; ++day) {
        course->SetLesson(1, 1, day, 1, "T2", "数学");
        EXPECT_FALSE(course->CheckPlacement(1, 1, 1, 5, "T2", "数学", 1)) << day;
    }
    course->SetLesson(1, 1, 5, 7, "T2", "数学");
    EXPECT_TRUE(course->CheckPlacement(1, 1, 1, 5, "T2", "数学", 1)); // every day has one
    course->SetLesson(1, 1, 1, 5, "T2", "数学");
    EXPECT_FALSE(course->CheckPlacement(1, 1, 1, 6, "T2", "数学", 1));
    EXPECT_TRUE(course->CheckPlacement(1, 1, 3, 6, "T2", "数学", 1));

    // The liberal-arts class of 高二 has 4 数学 lessons: never refused.
    course->SetLesson(5, 2, 1, 1, "T2", "数学");
    course->SetLesson(5, 1, 1, 1, "T2", "数学");
    EXPECT_TRUE(course->CheckPlacement(5, 2, 1, 2, "T2", "数学", 1));
    EXPECT_FALSE(course->CheckPlacement(5, 1, 1, 2, "T2", "数学", 1));
    // No timetable, or no lesson count: the rule holds.
    EXPECT_TRUE(course->CheckOver5Rule("数学", 2, 1, false, 1, 1, 1));
    EXPECT_TRUE(course->CheckOver5Rule("书法", 1, 1, false, 1, 1, 1));
}

TEST_F(CoursePlacementTest, OneTeacherNeverHoldsPeriodsFourAndFiveOfADayInAClass)
{
    auto course = Build();
    course->SetLesson(1, 1, 2, 5, "T2", "英语");
    course->SetLesson(1, 1, 3, 4, "T2", "英语");
    struct Case { int grade, classNo, day, period; const char* teacher; int threshold; bool ok; };
    const Case cases[] = {
        {1, 1, 2, 4, "T2", 1, false}, {1, 1, 3, 5, "T2", 1, false}, // the same class
        {1, 2, 2, 4, "T2", 1, true},  {1, 1, 2, 4, "T3", 1, true},  // another class or teacher
        {1, 1, 4, 4, "T2", 1, true},  {1, 1, 2, 3, "T2", 1, true},  // another day or period
        {1, 1, 2, 4, "T2", 7, false}, {1, 1, 2, 4, "T2", 8, true},  // above 7: off
    };
    for (const auto& c : cases) {
        EXPECT_EQ(course->Check45Rule(c.teacher, c.grade, c.classNo, c.day, c.period, c.threshold),
                  c.ok)
            << c.grade << "#" << c.classNo << " " << c.day << "," << c.period << " " << c.teacher;
        EXPECT_EQ(course->CheckPlacement(c.grade, c.classNo, c.day, c.period, c.teacher, "英语",
                                         c.threshold),
                  c.ok);
    }
    EXPECT_TRUE(course->Check45Rule("T2", 2, 1, 2, 4, 1)); // no timetable
}

TEST_F(CoursePlacementTest, CheckMoveAddsTheTeachersOtherClasses)
{
    school.subjectLevel = 1;
    school.allowed["数学"] = {{1, 1}, {1, 2}, {1, 3}};
    auto course = Build();
    course->SetLesson(1, 2, 1, 2, "T2", "英语");
    course->SetLesson(1, 1, 1, 3, "T2", "英语");
    struct Case { const char* teacher; Slot slot; bool ok; };
    const Case cases[] = {
        {"", {5, 7}, true},      // a free cell goes anywhere, whatever the rules say
        {"T2", {1, 1}, true},
        {"T2", {1, 2}, false},   // busy in another class
        {"T2", {1, 3}, false},   // busy in this class
        {"T2", {1, 4}, false},   // refused by the rules
        {"T3", {1, 2}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(course->CheckMove(1, 1, c.slot.first, c.slot.second, c.teacher, "数学", 1), c.ok)
            << "'" << c.teacher << "' " << c.slot.first << "," << c.slot.second;
}

} // namespace
