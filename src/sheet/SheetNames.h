#pragma once

#include <set>
#include <string>

// Names of the sheets of one workbook: a spreadsheet allows at most 31
// characters, none of []:*?/\, no apostrophe at either end, and no two
// names that differ only in the case of their letters.
class CSheetNames {
public:
    static constexpr int kMaxLength = 31;

    // `wanted` made legal and unique among the names given out before:
    // forbidden characters become "_", and a name already taken gets "(2)",
    // "(3)", ... at its end, shortening it to stay within the limit.
    std::string Take(const std::string& wanted);

private:
    std::set<std::string> m_taken; // ASCII letters folded to lower case
};
