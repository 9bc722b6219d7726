#include "foundation/PublicOperation.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"

#include <gtest/gtest.h>

namespace {

TEST(Vocabulary, SplitsGradeAndSubjectLists)
{
    const auto grades = wug::SplitList(wug::GradeList);
    ASSERT_EQ(grades.size(), 6u);
    EXPECT_EQ(grades.front(), "初一");
    EXPECT_EQ(grades.back(), "高三");

    for (auto list : {wug::SubjectList, wug::SubjectRanking}) {
        const auto subjects = wug::SplitList(list);
        ASSERT_EQ(subjects.size(), 15u);
        EXPECT_EQ(subjects[13], "劳技");
        EXPECT_EQ(subjects[14], "");
    }
    EXPECT_EQ(wug::SplitList(wug::SubjectRanking)[0], "数学");
    EXPECT_EQ(CPublicOperation().GetSubjects(), wug::SplitList(wug::SubjectList));
}

TEST(Vocabulary, SplitRemovesRepeatedEntriesAndNeverLoops)
{
    EXPECT_EQ(wug::SplitList("a,b,a,c"), (std::vector<std::string> {"a", "b", "c"}));
    // "b," also stands inside "ab,": the rest "a" has no comma and ends the split.
    EXPECT_EQ(wug::SplitList("b,ab"), (std::vector<std::string> {"b", "a"}));
}

TEST(Vocabulary, DayAndPeriodNames)
{
    EXPECT_EQ(wug::DayName(1), "星期一");
    EXPECT_EQ(wug::DayName(5), "星期五");
    EXPECT_EQ(wug::DayName(6), "");
    EXPECT_EQ(wug::PeriodName(7), "第七节");
    EXPECT_EQ(wug::PeriodName(0), "");
}

TEST(TextRules, AtoiReadsLikeTheCLibrary)
{
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"  -7x", -7}, {"+3", 3}, {"", 0}, {"abc", 0}, {"\t12\t", 12},
        {"3班", 3}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(wug::Atoi(text), value) << text;
}

TEST(TextRules, TabFieldsLieBetweenTwoTabs)
{
    EXPECT_EQ(wug::SplitTabFields("\ta\tb\t"), (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(wug::SplitTabFields("x\ta\t\tb"), (std::vector<std::string> {"a", ""}));
    EXPECT_TRUE(wug::SplitTabFields("no tabs").empty());
    EXPECT_TRUE(wug::SplitTabFields("\tone tab").empty());
}

TEST(PublicOperation, IsAllOf)
{
    EXPECT_TRUE(CPublicOperation::IsAllOf("", ",1234567890"));
    EXPECT_TRUE(CPublicOperation::IsAllOf("9,10", ",1234567890"));
    EXPECT_FALSE(CPublicOperation::IsAllOf("9，10", ",1234567890")); // full-width comma
    EXPECT_FALSE(CPublicOperation::IsAllOf("9 10", ",1234567890"));
}

struct NumberFieldCase {
    const char* typed;
    int minimum;
    int maximum;
    bool strip;
    const char* text;
    std::vector<std::string> messages;
};

TEST(PublicOperation, CheckNumberFieldCorrectsAsTyped)
{
    const NumberFieldCase cases[] = {
        {"05", 0, 20, true, "5", {}},
        {"00", 0, 20, true, "0", {}},
        {"05", 0, 20, false, "05", {}},
        {"3a", 0, 20, true, "3", {"请输入数字"}},
        {"21", 0, 20, true, "2", {"班级数不能大于20"}},
        {"25", 0, 20, true, "2", {"班级数不能大于20"}},
        {"", 0, 20, true, "", {}},
        {"3班", 0, 20, true, "3", {"请输入数字"}}, // the whole character goes, not a byte
        {"1962", -999999, 999999, true, "1962", {}},
    };
    for (const auto& c : cases) {
        const auto result = CPublicOperation::CheckNumberField(c.typed, "数字", c.minimum,
                                                               c.maximum, c.strip);
        EXPECT_EQ(result.text, c.text) << c.typed;
        EXPECT_EQ(result.messages, c.messages) << c.typed;
    }
    const auto other = CPublicOperation::CheckNumberField("abc", "文字", 0, 20, true);
    EXPECT_EQ(other.text, "abc");
    EXPECT_TRUE(other.messages.empty());
}

} // namespace
