#include "CourseTestSupport.h"

#include "timetable/LessonTally.h"
#include "timetable/SaveQuestion.h"

#include <filesystem>
#include <optional>

namespace {

using namespace course_test;

// The text of the question and the way it is asked, for every kind of run
// end: finished or not, fewer lessons than the file or not, a file that
// could not be counted.
TEST(SaveQuestionTest, TheQuestionSaysWhatIsLostAndOffersNoFirstThen)
{
    SLessonTally tally;
    tally.assigned = 1636;
    tally.placed = 8;
    using EOffer = CSaveQuestion::EOffer;
    const struct {
        bool complete;
        const SLessonTally* tally;
        int lessons;
        std::optional<int> old;
        std::string text;
        EOffer offer;
    } cases[] = {
        {true, &tally, 1638, 1638, "是否存盘", EOffer::Yes},
        {true, &tally, 1638, 0, "是否存盘", EOffer::Yes},
        {true, &tally, 1600, 1638, "新课程表有1600节课, 原来的有1638节, 是否存盘", EOffer::No},
        {false, &tally, 8, 0, "排课未完成(已排8/1636节), 是否存盘", EOffer::No},
        {false, &tally, 8, 1638, "排课未完成(已排8/1636节), 新课程表有8节课, 原来的有1638节, 是否存盘",
         EOffer::Losing},
        {false, &tally, 8, std::nullopt, "排课未完成(已排8/1636节), 是否存盘", EOffer::No},
        {false, nullptr, 1638, 1638, "是否存盘", EOffer::No}, // a stopped optimisation
        {true, nullptr, 1638, std::nullopt, "是否存盘", EOffer::Yes},
    };
    for (const auto& c : cases) {
        const CSaveQuestion question(c.complete, c.tally, c.lessons, c.old);
        EXPECT_EQ(question.Text(), c.text) << c.text;
        EXPECT_EQ(question.Offer(), c.offer) << c.text;

        CScriptedDialog dialog;
        dialog.QueueYesNo(true);
        EXPECT_TRUE(question.Ask(dialog));
        EXPECT_EQ(dialog.YesNoQuestions(), std::vector<std::string> {c.text});
        EXPECT_EQ(dialog.DefaultNoQuestions().size(), c.offer == EOffer::Yes ? 0u : 1u) << c.text;
        EXPECT_EQ(dialog.LosingQuestions().size(), c.offer == EOffer::Losing ? 1u : 0u) << c.text;
    }
}

// The lessons of the file on disk: its cells that hold one; none when
// there is no file; not known when it cannot be read whole or is not a
// regular file.
TEST_F(CourseTest, TheLessonsOnDiskAreCountedWithoutAWord)
{
    auto course = Build("<course>\n</course>\n");
    course->SetLesson(1, 1, 1, 1, "T1", "语文");
    course->SetLesson(1, 1, 1, 2, "T1", "语文");
    course->SetLesson(1, 2, 3, 4, "T2", "数学");
    EXPECT_EQ(course->CountLessons(), 3);
    ASSERT_TRUE(course->Save(false));
    dialog.Clear();
    EXPECT_EQ(CSaveQuestion::LessonsOnDisk(course->Tables(), clock), std::optional<int>(3));

    folder.Write(CCourse::kFileName, "<course>\n<1#1>\n\tT1数学\t\n");
    EXPECT_EQ(CSaveQuestion::LessonsOnDisk(course->Tables(), clock), std::nullopt);
    std::filesystem::remove(folder.Path() / CCourse::kFileName);
    EXPECT_EQ(CSaveQuestion::LessonsOnDisk(course->Tables(), clock), std::optional<int>(0));
    std::filesystem::create_directory(folder.Path() / CCourse::kFileName);
    EXPECT_EQ(CSaveQuestion::LessonsOnDisk(course->Tables(), clock), std::nullopt);
    EXPECT_TRUE(dialog.Silent());
}

} // namespace
