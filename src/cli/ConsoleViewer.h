#pragma once

#include "foundation/RunViewer.h"

#include <cstdio>

// The progress log of a run on the terminal: each line as its text, in its
// colour when the output is a terminal, plain when it is piped.
class CConsoleViewer : public IRunViewer {
public:
    CConsoleViewer(std::FILE* out, bool quiet);

    void SetMode(int) override {}
    void ShowProgress(int) override {}
    void AddLogLine(const std::string& line) override;
    void RunEnded() override;

    long long LineCount() const { return m_lines; }

private:
    std::FILE* m_out;
    bool m_quiet;
    bool m_colour;
    long long m_lines = 0;
};
