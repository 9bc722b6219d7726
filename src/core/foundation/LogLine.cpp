#include "foundation/LogLine.h"

#include "foundation/RunViewer.h"
#include "foundation/UserDialog.h"

#include <cstdlib>

namespace wug {

std::string FormatLogLine(const std::string& text, int colour)
{
    return "<font color=" + std::to_string(colour) + ">" + text + "</font>\r\n";
}

bool ParseLogLine(const std::string& line, int& colour, std::string& text)
{
    const std::string open = "<font color=";
    if (line.compare(0, open.size(), open) != 0)
        return false;
    const std::size_t close = line.find('>', open.size());
    const std::size_t end = line.rfind("</font>");
    if (close == std::string::npos || end == std::string::npos || end < close)
        return false;
    colour = std::atoi(line.substr(open.size(), close - open.size()).c_str());
    text = line.substr(close + 1, end - close - 1);
    return true;
}

void LogLine(IRunViewer* viewer, IUserDialog& dialog, const std::string& text, int colour)
{
    if (!viewer) {
        dialog.Report("程序出错");
        return;
    }
    viewer->AddLogLine(FormatLogLine(text, colour));
    viewer->ShowProgress(1);
}

} // namespace wug
