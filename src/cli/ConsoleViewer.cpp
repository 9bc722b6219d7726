#include "ConsoleViewer.h"

#include "foundation/LogLine.h"

#include <unistd.h>

CConsoleViewer::CConsoleViewer(std::FILE* out, bool quiet)
    : m_out(out)
    , m_quiet(quiet)
    , m_colour(::isatty(::fileno(out)) != 0)
{
}

void CConsoleViewer::AddLogLine(const std::string& line)
{
    ++m_lines;
    int colour = 0;
    std::string text;
    if (!wug::ParseLogLine(line, colour, text))
        text = line;
    // Quiet leaves out the run's steps, not why it failed or was refused.
    if (m_quiet && colour != wug::colour::kError)
        return;
    if (m_colour) {
        // The log's colours are red + 256 * green + 65536 * blue.
        std::fprintf(m_out, "\x1b[38;2;%d;%d;%dm%s\x1b[0m\n", colour & 0xFF, (colour >> 8) & 0xFF,
                     (colour >> 16) & 0xFF, text.c_str());
    } else {
        std::fprintf(m_out, "%s\n", text.c_str());
    }
}

void CConsoleViewer::RunEnded()
{
    std::fflush(m_out);
}
