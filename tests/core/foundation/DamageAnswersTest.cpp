// The answers of one reading of a school by several tables: a damaged
// file is asked about once, and the answer stands for the others.

#include "foundation/DamageAnswers.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Queues answers in a scripted dialog, sends questions through CDamageAnswers, then compares what
// came back with the questions the dialog really received. A returned answer alone would not tell
// a kept answer from a fresh one, so the recorded questions matter as much. The dialog is declared
// before the object built on it, since members are constructed in that order.
class DamageAnswersTest : public ::testing::Test {
protected:
    // A different line changes the text of the question but not its file, so a test can tell
    // matching by file from matching by whole text.
    std::string Question(const std::string& file, int line = 0) const
    {
        return wug::msg::DamagedFile("/s/" + file, line, "缺少开始标记<x>");
    }
    CScriptedDialog shown;
    CDamageAnswers answers {shown};
};

TEST_F(DamageAnswersTest, AbortAndIgnoreStandForTheSameFile)
{
    for (const EDamageAnswer given : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
        // The first pass leaves its Retry unused in the queue; without clearing, the second pass
        // would get that instead of Ignore.
        shown.Clear();
        CDamageAnswers reading(shown);
        shown.QueueDamaged(given);
        shown.QueueDamaged(EDamageAnswer::Retry); // were it asked again
        EXPECT_EQ(reading.AskDamaged(Question("JSDAWH.txt")), given);
        // Another table of the same file, even finding another line.
        EXPECT_EQ(reading.AskDamaged(Question("JSDAWH.txt", 7)), given);
        EXPECT_EQ(shown.DamagedQuestions(), std::vector<std::string> {Question("JSDAWH.txt")});
    }
}

TEST_F(DamageAnswersTest, EachFileIsAskedItself)
{
    shown.QueueDamaged(EDamageAnswer::Ignore);
    shown.QueueDamaged(EDamageAnswer::Abort);
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Ignore);
    EXPECT_EQ(answers.AskDamaged(Question("BJSWH.txt")), EDamageAnswer::Abort);
    // The two files have different answers, so one answer shared by both would fail here.
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Ignore);
    EXPECT_EQ(answers.AskDamaged(Question("BJSWH.txt")), EDamageAnswer::Abort);
    EXPECT_EQ(shown.DamagedQuestions().size(), 2u);
}

TEST_F(DamageAnswersTest, RetryIsNotKept)
{
    // Three calls make two questions: Retry is handed back but not kept, then Ignore is kept and
    // serves the third call.
    shown.QueueDamaged(EDamageAnswer::Retry);
    shown.QueueDamaged(EDamageAnswer::Ignore);
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Retry);
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Ignore);
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Ignore);
    EXPECT_EQ(shown.DamagedQuestions().size(), 2u);
}

TEST_F(DamageAnswersTest, AfterForgetEveryQuestionIsAsked)
{
    shown.QueueDamaged(EDamageAnswer::Ignore);
    shown.QueueDamaged(EDamageAnswer::Abort);
    shown.QueueDamaged(EDamageAnswer::Ignore);
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Ignore);
    answers.Forget();
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Abort);
    // The Abort given after Forget is not kept either: Forget ends the remembering for this
    // object, beyond dropping earlier answers.
    EXPECT_EQ(answers.AskDamaged(Question("JSDAWH.txt")), EDamageAnswer::Ignore);
    EXPECT_EQ(shown.DamagedQuestions().size(), 3u);
}

TEST_F(DamageAnswersTest, OtherMessagesPassOn)
{
    shown.QueueYesNo(true);
    answers.Report("a");
    answers.Inform("b");
    EXPECT_TRUE(answers.AskYesNo("c"));
    EXPECT_EQ(shown.Reports(), std::vector<std::string> {"a"});
    EXPECT_EQ(shown.Informs(), std::vector<std::string> {"b"});
    EXPECT_EQ(shown.YesNoQuestions(), std::vector<std::string> {"c"});
}

} // namespace
