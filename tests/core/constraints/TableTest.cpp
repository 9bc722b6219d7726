#include "constraints/Table.h"

#include <gtest/gtest.h>

namespace {

TEST(TableTest, SetAndGetWithinTheGrid)
{
    CTable table;
    EXPECT_TRUE(table.SetAt(5, 7, 1));
    EXPECT_TRUE(table.SetAt(3, 2, 1));
    EXPECT_TRUE(table.SetAt(3, 2, 0));
    int value = -1;
    ASSERT_TRUE(table.GetAt(5, 7, value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(table.GetAt(3, 2, value));
    EXPECT_EQ(value, 0);
    // Index 0 is addressable, though no reader writes it.
    EXPECT_TRUE(table.SetAt(0, 0, 1));
    ASSERT_TRUE(table.GetAt(0, 0, value));
    EXPECT_EQ(value, 1);
}

TEST(TableTest, RefusesCellsOutsideTheGrid)
{
    const std::pair<int, int> outside[] = {{-1, 1}, {6, 1}, {1, -1}, {1, 8}, {6, 8}};
    CTable table;
    table.Fill(1);
    for (const auto& [day, period] : outside) {
        SCOPED_TRACE(testing::Message() << day << "," << period);
        EXPECT_FALSE(table.SetAt(day, period, 0));
        int value = 42;
        EXPECT_FALSE(table.GetAt(day, period, value));
        EXPECT_EQ(value, 42);
    }
}

TEST(TableTest, RefusesValuesOtherThanZeroAndOne)
{
    CTable table;
    table.Fill(1);
    for (int bad : {2, -1}) {
        EXPECT_FALSE(table.SetAt(2, 2, bad));
        int value = -5;
        ASSERT_TRUE(table.GetAt(2, 2, value));
        EXPECT_EQ(value, 1);
    }
}

TEST(TableTest, FillWritesOnlyTheUsedCells)
{
    CTable table;
    table.Fill(1);
    int value = -1;
    for (const auto& [day, period] : {std::pair {1, 1}, {5, 7}, {3, 4}}) {
        ASSERT_TRUE(table.GetAt(day, period, value));
        EXPECT_EQ(value, 1);
    }
    for (const auto& [day, period] : {std::pair {0, 3}, {2, 0}, {0, 0}}) {
        ASSERT_TRUE(table.GetAt(day, period, value));
        EXPECT_EQ(value, 0);
    }
    // Any content other than 0 or 1 is handed out but not accepted.
    table.Fill(7);
    EXPECT_FALSE(table.GetAt(4, 4, value));
    EXPECT_EQ(value, 7);
}

} // namespace
