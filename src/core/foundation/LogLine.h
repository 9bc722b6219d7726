#pragma once

#include <string>

class IRunViewer;
class IUserDialog;

// The colours of the progress log, packed as red + 256 * green + 65536 * blue.
namespace wug::colour {
inline constexpr int kError = 255;          // red
inline constexpr int kRollback = 65280;     // green
inline constexpr int kPlaced = 16711680;    // blue: placements and exchanges
inline constexpr int kOptimise = 33023;     // orange
inline constexpr int kRunEnd = 4210816;     // brown
} // namespace wug::colour

namespace wug {

// "<font color=%d>%s</font>\r\n"
std::string FormatLogLine(const std::string& text, int colour);

// Takes a formatted line apart: the number after "color=" up to ">" is the
// colour, the text between ">" and "</font>" the message. False when the
// line is not in that form.
bool ParseLogLine(const std::string& line, int& colour, std::string& text);

// Adds one progress line to the viewer's log and shows it. Without a viewer
// the line is dropped and "程序出错" is reported.
void LogLine(IRunViewer* viewer, IUserDialog& dialog, const std::string& text, int colour);

} // namespace wug
