#include "foundation/LogLine.h"

#include "foundation/RunViewer.h"
#include "foundation/UserDialog.h"

namespace wug {

std::string FormatLogLine(const std::string& text, int colour)
{
    return "<font color=" + std::to_string(colour) + ">" + text + "</font>\r\n";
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
