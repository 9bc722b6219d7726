/*
 * Runs the completion pipeline directly on a school in the data folder and checks when it goes on
 * from the repair to the proof. Run() builds the timetable, the assignments and the model anew,
 * counts the pipeline's callbacks and returns the outcome. The objects stay in the fixture so that
 * a test can compare the outcome with the model it was made from. The counters add up over several
 * calls of Run() unless a test sets them back.
 */
#include "RunTestSupport.h"
#include "SearchTestSupport.h"

#include "engine/CompletionPipeline.h"
#include "engine/RunStop.h"
#include "engine/SchoolModel.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"

namespace {

using namespace run_test;
using EHandOver = CCompletionPipeline::EHandOver;
using EVerdict = SCompletionOutcome::EVerdict;

class CompletionPipelineTest : public RunTest {
protected:
    // Runs the pipeline on the school in the data folder (an empty
    // timetable), counting what it says.
    SCompletionOutcome Run(EHandOver handOver)
    {
        // Each call replaces the three objects, so a test may change the folder or the hand-over
        // and run again; a reference into the old model does not outlive the call.
        course = std::make_unique<CCourse>(quiet, clock);
        assignments = std::make_unique<CTecher_Course>(quiet, clock);
        model = std::make_unique<CSchoolModel>();
        std::string problem;
        EXPECT_TRUE(model->Build(*course, *assignments, clock.CurrentYear(), problem)) << problem;
        CCompletionPipeline::SWords words;
        words.say = [&](const std::string&) { ++said; };
        words.repairProgress = [](int, int, double) { return std::string("repairing"); };
        // Called between the repair and the complete search. The outcome passed here is still the
        // repair's, so it has to be undecided even when the final verdict is a proof.
        words.handingOver = [&](const SCompletionOutcome& repaired) {
            ++handedOver;
            EXPECT_EQ(repaired.verdict, EVerdict::Undecided);
        };
        words.proven = [&] { ++proven; };
        CRunStop stop(running, clock, settings.timeLimitSeconds);
        CCompletionPipeline pipeline(*model, settings, clock, stop);
        return pipeline.Run(handOver, words);
    }
    // Returns the indexes in rising order, for a direct comparison with the outcome's list. Needs
    // a Run() before it, because the model does not exist until then.
    std::vector<int> UnitsOfClass(int cls) const
    {
        std::vector<int> units;
        for (std::size_t i = 0; i < model->Units().size(); ++i)
            if (model->Units()[i].cls == cls)
                units.push_back(static_cast<int>(i));
        return units;
    }

    CScriptedDialog quiet;
    std::unique_ptr<CCourse> course;
    std::unique_ptr<CTecher_Course> assignments;
    std::unique_ptr<CSchoolModel> model;
    int said = 0;
    int handedOver = 0;
    int proven = 0;
};

TEST_F(CompletionPipelineTest, ARepairedSchoolGoesNoFurtherWhicheverHandOver)
{
    for (const EHandOver handOver : {EHandOver::WhenStalled, EHandOver::WhenShort}) {
        folder.CopyExample("small");
        handedOver = 0;
        const SCompletionOutcome outcome = Run(handOver);
        EXPECT_EQ(outcome.verdict, EVerdict::Repaired);
        EXPECT_EQ(handedOver, 0);
        EXPECT_EQ(search_test::AuditPlacement(*course, *assignments, *model, outcome.placement, outcome.teachers),
                  std::vector<std::string> {});
    }
}

// The third class's 体育 has no period at all: the generation run names the
// lesson, the deep check proves there is no timetable and finds the change.
TEST_F(CompletionPipelineTest, ALessonWithoutAPeriodIsNamedOrProvedAsTheHandOverSays)
{
    Write(search_test::ThirdClassWithoutItsPeriod());
    // WhenStalled ends with the lesson named: neither the hand-over nor the proof is reported,
    // although the repair left the class short.
    const SCompletionOutcome named = Run(EHandOver::WhenStalled);
    EXPECT_EQ(named.verdict, EVerdict::Undecided);
    EXPECT_EQ(named.unplaceable, UnitsOfClass(2));
    EXPECT_FALSE(named.stopped || named.timedOut);
    EXPECT_EQ(handedOver, 0);
    EXPECT_EQ(proven, 0);

    const SCompletionOutcome proved = Run(EHandOver::WhenShort);
    EXPECT_EQ(proved.verdict, EVerdict::NoTimetable);
    // The counters still hold the first run's zeros, so 1 means that this run alone handed over,
    // once, and proved once.
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(proven, 1);
    EXPECT_EQ(proved.why.outcome, SRelaxationResult::EOutcome::Changes);
    EXPECT_FALSE(proved.why.changes.empty());
}

TEST_F(CompletionPipelineTest, AStoppedRunIsUndecidedAndSaysSo)
{
    Write(search_test::ThirdClassWithoutItsPeriod());
    // Cleared before the pipeline starts, so the stop is already in force at its first check. It
    // stays cleared for both hand-overs.
    running = 0;
    for (const EHandOver handOver : {EHandOver::WhenStalled, EHandOver::WhenShort}) {
        const SCompletionOutcome outcome = Run(handOver);
        EXPECT_EQ(outcome.verdict, EVerdict::Undecided);
        EXPECT_TRUE(outcome.stopped);
    }
    // Checked after the loop, so it covers both runs: not even WhenShort goes on to the complete
    // search once the run is stopped.
    EXPECT_EQ(handedOver, 0);
}

} // namespace
