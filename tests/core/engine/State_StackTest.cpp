#include "engine/State_Stack.h"
#include "support/ScriptedDialog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Entry = std::array<int, 6>; // grade, class, day, period, subject index, lesson

bool Pop(CState_Stack& stack, Entry& e)
{
    return stack.Pop(e[0], e[1], e[2], e[3], e[4], e[5]);
}

TEST(State_StackTest, PopGivesBackThePushInArgumentOrder)
{
    CScriptedDialog dialog;
    CState_Stack stack(dialog);
    EXPECT_EQ(stack.GetCount(), 0);
    ASSERT_TRUE(stack.Push(3, 2, 4, 6, 1, 5));
    EXPECT_EQ(stack.GetCount(), 1);
    Entry e {};
    ASSERT_TRUE(Pop(stack, e));
    EXPECT_EQ(e, (Entry {3, 2, 4, 6, 1, 5}));
    EXPECT_EQ(stack.GetCount(), 0);
    EXPECT_TRUE(dialog.Silent());
}

TEST(State_StackTest, PopsInReverseOrderAndFailsWhenEmptyLeavingOutputs)
{
    CScriptedDialog dialog;
    CState_Stack stack(dialog);
    const Entry pushed[] = {{1, 1, 1, 1, 0, 1}, {2, 3, 4, 5, 6, 7}, {6, 9, 5, 7, 13, 2}};
    for (const auto& p : pushed)
        ASSERT_TRUE(stack.Push(p[0], p[1], p[2], p[3], p[4], p[5]));
    EXPECT_EQ(stack.GetCount(), 3);
    for (int i = 2; i >= 0; --i) {
        Entry e {};
        ASSERT_TRUE(Pop(stack, e));
        EXPECT_EQ(e, pushed[i]);
        EXPECT_EQ(stack.GetCount(), i);
    }
    Entry untouched {-1, -2, -3, -4, -5, -6};
    EXPECT_FALSE(Pop(stack, untouched));
    EXPECT_EQ(untouched, (Entry {-1, -2, -3, -4, -5, -6}));
    EXPECT_EQ(stack.GetCount(), 0);
    EXPECT_TRUE(dialog.Silent());
}

TEST(State_StackTest, CountIsPushesMinusSuccessfulPops)
{
    CScriptedDialog dialog;
    CState_Stack stack(dialog);
    Entry e {};
    int expected = 0;
    // push push pop push pop pop pop(fails) push
    for (const char op : std::string("++-+---+")) {
        if (op == '+') {
            ASSERT_TRUE(stack.Push(expected + 1, 1, 1, 1, 0, 1));
            ++expected;
        } else if (Pop(stack, e)) {
            --expected;
        }
        EXPECT_EQ(stack.GetCount(), expected);
    }
    EXPECT_EQ(expected, 1);
}

TEST(State_StackTest, TenThousandPushesAndPopsLoseNothing)
{
    CScriptedDialog dialog;
    CState_Stack stack(dialog);
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(stack.Push(i % 6 + 1, i % 20 + 1, i % 5 + 1, i % 7 + 1, i % 14, i));
    EXPECT_EQ(stack.GetCount(), n);
    for (int i = n - 1; i >= 0; --i) {
        Entry e {};
        ASSERT_TRUE(Pop(stack, e));
        ASSERT_EQ(e, (Entry {i % 6 + 1, i % 20 + 1, i % 5 + 1, i % 7 + 1, i % 14, i})) << i;
    }
    EXPECT_EQ(stack.GetCount(), 0);
    Entry e {};
    EXPECT_FALSE(Pop(stack, e));
}

} // namespace
