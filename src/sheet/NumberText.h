#pragma once

#include <string>
#include <string_view>

// Numbers of a cell as a spreadsheet shows a plain number: at most 15
// significant digits (so "3.0000000000000004" is "3"), integral values
// without a decimal point, others in the shortest form that reads back as
// the same value ("0.1", "1E+20"). Independent of the platform's locale.
class CNumberText {
public:
    static std::string Of(double value);
    // A number as stored in a file ("1.0E+2", "3", " 7 "); the text as it
    // is when it is not a finite number.
    static std::string OfStored(std::string_view stored);
};
