#include "GradeArgument.h"

#include "foundation/TextRules.h"
#include "schooldata/Class_Num.h"

namespace wug::cli {

bool ResolveGrade(const CClass_Num& classes, const std::string& text, int& grade)
{
    if (classes.FindGradeNo(text, grade))
        return true;
    const int number = wug::Atoi(text);
    if (number >= 1 && number <= classes.GetGradeCount() && std::to_string(number) == text) {
        grade = number;
        return true;
    }
    return false;
}

} // namespace wug::cli
