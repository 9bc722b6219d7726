#pragma once

#include <string>

class CClass_Num;

namespace wug::cli {

// The grade a command-line argument names: a grade name of the class
// counts ("初一") or its number (1 to the grade count, written plainly).
bool ResolveGrade(const CClass_Num& classes, const std::string& text, int& grade);

} // namespace wug::cli
