#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the cells of a clerk's workbook are taken: blanks of any width around
// a text dropped, whole numbers stored as numbers or as text, with
// full-width digits too.
class CCellText {
public:
    // The text without blanks (ASCII white space, the no-break space, the
    // ideographic space) at either end.
    static std::string Trimmed(std::string_view text);
    // The text with full-width digits as ASCII ones.
    static std::string AsciiDigits(std::string_view text);

    // A whole number written with digits only (a minus sign in front when
    // `negative` is allowed): the digits as written, full-width ones as
    // ASCII. Nothing for any other text, or one beyond `maximum`.
    static std::optional<std::string> WholeNumber(std::string_view text, bool negative = false,
                                                  long long maximum = 999999);

    // A class written 3, 3班 or (3)班: its number; 0 for any other text.
    static int ClassNumber(std::string_view text);

    // A list of class numbers such as "9,10", also "9、10", "9，10",
    // "9班 10班": the numbers in order; nothing when a part is not a
    // class number.
    static std::optional<std::vector<int>> ClassList(std::string_view text);
};
