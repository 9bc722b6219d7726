/*
 * Checks that wanted sheet names come back legal, at most 31 characters long and different from
 * those already given. Each case feeds a list of names to one CSheetNames in order, because a
 * result depends on the names taken before it.
 */
#include "SheetNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Characters, not bytes, as a spreadsheet counts them.
std::size_t Length(const std::string& text)
{
    std::size_t n = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so skipping them counts
    // 课 once, not three times.
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(SheetNames, NamesAreLegalAndUnique)
{
    struct SCase {
        std::vector<std::string> wanted;
        std::vector<std::string> given;
    };
    const std::string long31(31, 'a');
    const std::string chinese40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "课";
        return s;
    }();
    const SCase cases[] = {
        {{"初一(1)", "初一(2)"}, {"初一(1)", "初一(2)"}},
        {{"张伟", "张伟", "张伟"}, {"张伟", "张伟(2)", "张伟(3)"}},
        {{"Li Lei", "LI LEI"}, {"Li Lei", "LI LEI(2)"}}, // the case of letters does not count
        {{"a/b:c*d?e[f]g\\h"}, {"a_b_c_d_e_f_g_h"}},
        {{"'王芳'"}, {"_王芳_"}},
        {{""}, {"_"}},
        {{long31 + "b", long31}, {long31, long31.substr(0, 28) + "(2)"}},
    };
    for (const SCase& c : cases) {
        // A fresh object for each case, or names from the last one would force suffixes here.
        CSheetNames names;
        std::vector<std::string> given;
        for (const std::string& wanted : c.wanted)
            given.push_back(names.Take(wanted));
        EXPECT_EQ(given, c.given) << testing::PrintToString(c.wanted);
    }

    CSheetNames names;
    const std::string first = names.Take(chinese40);
    const std::string second = names.Take(chinese40);
    EXPECT_EQ(Length(first), 31u);
    EXPECT_EQ(Length(second), 31u);
    EXPECT_NE(first, second);
    // The suffix is ASCII, so three bytes are three characters; 28 of the name remain before it.
    EXPECT_EQ(second.substr(second.size() - 3), "(2)");
}

} // namespace
