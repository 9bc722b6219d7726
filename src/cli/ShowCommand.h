#pragma once

#include "CliOptions.h"

#include <iosfwd>
#include <string>
#include <vector>

class CCourse;
class CCourse_Element;
class IUserDialog;

// `wug-cli show`: the saved timetable as text grids, rows 第一节 … 第七节,
// columns 星期一 … 星期五: a class, every class of a grade or of the school,
// or one teacher (whose cells name the class, as the printed pages do).
class CShowCommand {
public:
    CShowCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out);
    int Run();

    // A grid of 7 periods by 5 days under a caption; cells[day - 1][period - 1].
    static void PrintGrid(std::ostream& out, const std::string& caption,
                          const std::vector<std::vector<std::string>>& cells);

private:
    void PrintClass(const CCourse& course, const CCourse_Element& element);
    std::string ClassCaption(const CCourse& course, int grade, int classNo) const;

    const CCliOptions& m_options;
    IUserDialog& m_dialog;
    std::ostream& m_out;
};
