#include "CourseTestSupport.h"

#include "foundation/LogLine.h"
#include "support/RecordingViewer.h"

namespace {

using namespace course_test;

class CourseOptimiseTest : public CourseTest {
protected:
    // The stop flag of the run the optimiser works in: set.
    std::atomic<int> running {1};

    // "teacher/subject" of periods 1..n of a day.
    static std::vector<std::string> Day(CCourse& course, int grade, int classNo, int day, int n = 4)
    {
        std::vector<std::string> cells;
        for (int period = 1; period <= n; ++period) {
            const SCourseCell& c = Timetable(course, grade, classNo).Cell(day, period);
            cells.push_back(c.TeacherId + "/" + c.Subject);
        }
        return cells;
    }
    static std::string Exchange(int grade, int classNo, int day, int p1, const std::string& s1,
                                int p2, const std::string& s2)
    {
        return "<font color=16711680>年级:" + std::to_string(grade) + ",班级:"
            + std::to_string(classNo) + "(星期:" + std::to_string(day) + ",节数:"
            + std::to_string(p1) + ",课程:" + s1 + ")<->(星期:" + std::to_string(day)
            + ",节数:" + std::to_string(p2) + ",课程:" + s2 + ")</font>\r\n";
    }

    CRecordingViewer viewer;
};

TEST_F(CourseOptimiseTest, PhysicalEducationBeforeMathematicsIsExchanged)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T3", "体育");
    course->SetLesson(1, 1, 1, 2, "T2", "数学");
    EXPECT_EQ(course->Optimise(&viewer, 10, running), 1);
    EXPECT_EQ(Day(*course, 1, 1, 1, 3), (std::vector<std::string> {"T2/数学", "T3/体育", "/"}));
    EXPECT_EQ(viewer.lines, std::vector<std::string> {Exchange(1, 1, 1, 1, "体育", 2, "数学")});
    EXPECT_EQ(viewer.stages, std::vector<int> {1});
    EXPECT_EQ(clock.paused, 10);
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(CourseOptimiseTest, ADayIsSearchedAgainAfterEveryExchange)
{
    auto course = Build();
    const std::pair<const char*, const char*> day1[] = {{"T3", "体育"}, {"T1", "英语"}, {"T2", "数学"}};
    for (int p = 1; p <= 3; ++p)
        course->SetLesson(1, 1, 1, p, day1[p - 1].first, day1[p - 1].second);
    course->SetLesson(1, 1, 2, 2, "T2", "数学"); // a free period 1 and 3
    course->SetLesson(1, 1, 2, 4, "T1", "英语");
    EXPECT_EQ(course->Optimise(&viewer, 0, running), 5);
    EXPECT_EQ(Day(*course, 1, 1, 1), (std::vector<std::string> {"T2/数学", "T1/英语", "T3/体育", "/"}));
    EXPECT_EQ(Day(*course, 1, 1, 2), (std::vector<std::string> {"T2/数学", "T1/英语", "/", "/"}));
    EXPECT_EQ(viewer.lines, (std::vector<std::string> {
                                Exchange(1, 1, 1, 1, "体育", 2, "英语"),
                                Exchange(1, 1, 1, 1, "英语", 3, "数学"),
                                Exchange(1, 1, 1, 2, "体育", 3, "英语"),
                                Exchange(1, 1, 2, 1, "", 2, "数学"),
                                Exchange(1, 1, 2, 2, "", 4, "英语"),
                            }));
}

TEST_F(CourseOptimiseTest, WithoutAViewerOneExchangePerDayAndPassIsMadeSilently)
{
    auto course = Build();
    const std::pair<const char*, const char*> day1[] = {{"T3", "体育"}, {"T1", "英语"}, {"T2", "数学"}};
    for (int p = 1; p <= 3; ++p)
        course->SetLesson(1, 1, 1, p, day1[p - 1].first, day1[p - 1].second);
    EXPECT_EQ(course->Optimise(nullptr, 10, running), 2);
    EXPECT_EQ(Day(*course, 1, 1, 1), (std::vector<std::string> {"T2/数学", "T3/体育", "T1/英语", "/"}));
    EXPECT_TRUE(dialog.Silent()); // no "程序出错"
    EXPECT_EQ(clock.paused, 0);
}

TEST_F(CourseOptimiseTest, EqualSubjectsAndDoubleLessonsStay)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T3", "体育");
    course->SetLesson(1, 1, 1, 2, "T2", "英语");
    course->SetLesson(1, 1, 1, 3, "T1", "英语");
    course->SetLesson(1, 1, 2, 1, "T1", "语文"); // a double lesson before 数学
    course->SetLesson(1, 1, 2, 2, "T1", "语文");
    course->SetLesson(1, 1, 2, 3, "T2", "数学");
    course->SetLesson(1, 1, 3, 1, "T1", "语文"); // a lone 语文 lesson moves
    course->SetLesson(1, 1, 3, 2, "T2", "数学");
    course->Optimise(&viewer, 0, running);
    EXPECT_EQ(Day(*course, 1, 1, 1), (std::vector<std::string> {"T2/英语", "T1/英语", "T3/体育", "/"}));
    EXPECT_EQ(Day(*course, 1, 1, 2), (std::vector<std::string> {"T1/语文", "T1/语文", "T2/数学", "/"}));
    EXPECT_EQ(Day(*course, 1, 1, 3), (std::vector<std::string> {"T2/数学", "T1/语文", "/", "/"}));
    EXPECT_EQ(viewer.lines, (std::vector<std::string> {
                                Exchange(1, 1, 1, 1, "体育", 2, "英语"),
                                Exchange(1, 1, 1, 2, "体育", 3, "英语"),
                                Exchange(1, 1, 3, 1, "语文", 2, "数学"),
                            }));
}

TEST_F(CourseOptimiseTest, TheRunFlagStopsTheSearch)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T3", "体育");
    course->SetLesson(1, 1, 1, 2, "T2", "数学");
    course->SetLesson(1, 1, 2, 1, "T3", "体育");
    course->SetLesson(1, 1, 2, 2, "T2", "数学");
    const auto before = Snapshot(*course);
    running = 0;
    EXPECT_EQ(course->Optimise(&viewer, 0, running), 0);
    EXPECT_EQ(Snapshot(*course), before);
    EXPECT_TRUE(viewer.lines.empty());

    // A stop asked for during the passes: the exchange made stays, no other follows.
    running = 1;
    viewer.onLine = [this](const std::string&) { running = 0; };
    EXPECT_EQ(course->Optimise(&viewer, 0, running), 1);
    EXPECT_EQ(Day(*course, 1, 1, 1, 2), (std::vector<std::string> {"T2/数学", "T3/体育"}));
    EXPECT_EQ(Day(*course, 1, 1, 2, 2), (std::vector<std::string> {"T3/体育", "T2/数学"}));
}

TEST_F(CourseOptimiseTest, CanSwapAsksBothMovesAndLeavesTheGridAsItWas)
{
    school.subjectLevel = 1;
    Slots notFirst = AllSlots();
    for (int day = 1; day <= 5; ++day)
        notFirst.erase({day, 1});
    school.allowed["体育"] = notFirst;
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T2", "数学");
    course->SetLesson(1, 1, 1, 2, "T1", "英语");
    course->SetLesson(1, 1, 1, 3, "T3", "体育");
    course->SetLesson(1, 1, 1, 4, "T2", "数学");
    course->SetLesson(1, 1, 2, 1, "T1", "语文");
    course->SetLesson(1, 1, 2, 2, "T1", "语文");
    course->SetLesson(1, 1, 3, 1, "T1", "语文");
    course->SetLesson(1, 1, 3, 3, "T1", "语文");
    course->SetLesson(1, 2, 1, 2, "T2", "英语"); // T2 teaches class 2 at period 2
    Timetable(*course, 1, 1).Cell(1, 2).Mark = 1;
    Timetable(*course, 1, 1).Cell(4, 4).Mark = 1;
    const auto before = Snapshot(*course);
    struct Case { const char* what; int d1, p1, d2, p2; bool ok; };
    const Case cases[] = {
        {"teacher would be in two classes", 1, 1, 1, 2, false},
        {"the same in reverse", 1, 2, 1, 1, false},
        {"allowed", 1, 2, 1, 5, true},
        {"across days", 1, 2, 4, 7, true},
        {"体育 may not go to period 1", 1, 1, 1, 3, false},
        {"体育 may not go to period 1, reverse", 1, 3, 1, 1, false},
        {"identical lessons", 1, 1, 1, 4, false},
        {"one cell with itself", 1, 2, 1, 2, false},
        {"two free cells are alike", 5, 5, 5, 6, false},
        {"a lesson and a free cell", 1, 3, 5, 6, true},
        {"first half of a 语文 double", 2, 1, 4, 1, false},
        {"second half of a 语文 double", 4, 1, 2, 2, false},
        {"语文 two periods apart", 3, 1, 4, 1, true},
        {"day 6", 6, 1, 1, 1, false},
        {"period 8", 1, 1, 1, 8, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(course->CanSwap(1, 1, c.d1, c.p1, c.d2, c.p2), c.ok) << c.what;
        EXPECT_EQ(Snapshot(*course), before) << c.what;
    }
    EXPECT_FALSE(course->CanSwap(2, 1, 1, 1, 1, 2)); // no timetable
}

TEST_F(CourseOptimiseTest, MarksShowExactlyThePermittedExchanges)
{
    school.subjectLevel = 1;
    Slots notFirst = AllSlots();
    for (int day = 1; day <= 5; ++day)
        notFirst.erase({day, 1});
    school.allowed["体育"] = notFirst;
    auto course = Build();
    course->SetLesson(1, 1, 2, 1, "T2", "数学"); // the picked cell
    course->SetLesson(1, 1, 1, 3, "T3", "体育");
    course->SetLesson(1, 1, 1, 5, "T1", "英语");
    course->SetLesson(1, 1, 3, 2, "T2", "数学");
    course->SetLesson(1, 1, 4, 6, "T1", "英语");
    course->SetLesson(1, 2, 3, 4, "T2", "英语");
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period)
            Timetable(*course, 1, 1).Cell(day, period).Mark = 1;
    const auto lessons = Snapshot(*course, false);

    ASSERT_TRUE(course->MarkSwapTargets(1, 1, 2, 1));
    EXPECT_EQ(Snapshot(*course, false), lessons);
    const CCourse_Element& e = Timetable(*course, 1, 1);
    EXPECT_EQ(e.Cell(2, 1).Mark, 0);
    int marked = 0;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            if (day == 2 && period == 1)
                continue;
            const int mark = e.Cell(day, period).Mark;
            EXPECT_EQ(mark, course->CanSwap(1, 1, 2, 1, day, period) ? 1 : 0) << day << "," << period;
            marked += mark;
        }
    EXPECT_EQ(e.Cell(1, 3).Mark, 0); // 体育 may not go to period 1
    EXPECT_EQ(e.Cell(3, 4).Mark, 0); // T2 teaches class 2 then
    EXPECT_EQ(e.Cell(3, 2).Mark, 0); // the same lesson
    EXPECT_EQ(e.Cell(1, 5).Mark, 1);
    EXPECT_EQ(e.Cell(5, 7).Mark, 1);
    EXPECT_GT(marked, 20);

    EXPECT_FALSE(course->MarkSwapTargets(1, 1, 6, 1));
    EXPECT_FALSE(course->MarkSwapTargets(1, 1, 1, 8));
    EXPECT_FALSE(course->MarkSwapTargets(2, 1, 1, 1)); // no timetable
}

TEST_F(CourseOptimiseTest, MarksLetEitherHalfOfADoubleLessonMove)
{
    auto course = Build();
    course->SetLesson(1, 1, 1, 1, "T1", "语文");
    course->SetLesson(1, 1, 1, 2, "T1", "语文");
    course->SetLesson(1, 1, 3, 3, "T2", "数学");
    ASSERT_TRUE(course->MarkSwapTargets(1, 1, 1, 2));
    const CCourse_Element& e = Timetable(*course, 1, 1);
    EXPECT_EQ(e.Cell(3, 3).Mark, 1);
    EXPECT_FALSE(course->CanSwap(1, 1, 1, 2, 3, 3));
    EXPECT_EQ(e.Cell(1, 1).Mark, 0); // the other half: the same lesson
    EXPECT_EQ(e.Cell(1, 2).Mark, 0);
}

} // namespace
