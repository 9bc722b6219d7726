/*
 * Words a problem as one line and builds and splits its file list; joining and splitting share one
 * separator, so a list must keep it exactly.
 */
#include "engine/SchoolProblem.h"

#include <algorithm>

namespace {

// Between the files of a list.
constexpr const char* kBetweenFiles = ", ";

} // namespace

std::string SSchoolProblem::Describe() const
{
    std::string where = file;
    // A line of 0 or less is left out.
    if (line > 0)
        where += " 第" + std::to_string(line) + "行";
    return where.empty() ? text : where + ": " + text;
}

std::string SSchoolProblem::FileList(const std::vector<std::string>& files)
{
    std::vector<std::string> named;
    std::string text;
    for (const std::string& file : files) {
        if (file.empty() || std::find(named.begin(), named.end(), file) != named.end())
            continue;
        named.push_back(file);
        text += (text.empty() ? "" : kBetweenFiles) + file;
    }
    return text;
}

std::string SSchoolProblem::FirstFile(const std::string& files)
{
    // Without a separator find gives npos, and substr then returns the whole text.
    return files.substr(0, files.find(kBetweenFiles));
}
