#pragma once

#include "foundation/LogLine.h"
#include "foundation/RunViewer.h"
#include "support/ScriptedDialog.h"

#include <functional>
#include <string>
#include <vector>

// A live log for tests: records every call of a run, in order, in `events`
// ("mode 100", "progress 0", "line", "ended"), and the lines as they came.
class CRecordingViewer : public IRunViewer {
public:
    void SetMode(int mode) override
    {
        modes.push_back(mode);
        events.push_back("mode " + std::to_string(mode));
    }
    void ShowProgress(int stage) override
    {
        stages.push_back(stage);
        if (stage != 1) // stage 1 follows every line
            events.push_back("progress " + std::to_string(stage));
    }
    void AddLogLine(const std::string& line) override
    {
        lines.push_back(line);
        events.push_back("line");
        if (onLine)
            onLine(line);
    }
    void RunEnded() override
    {
        ++runEnded;
        events.push_back("ended");
    }

    // The message texts of the lines, without their frame.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            int colour = 0;
            std::string text;
            texts.push_back(wug::ParseLogLine(line, colour, text) ? text : "?" + line);
        }
        return texts;
    }
    // The colours of the lines (-1 for a line not in the log format).
    std::vector<int> Colours() const
    {
        std::vector<int> colours;
        for (const auto& line : lines) {
            int colour = 0;
            std::string text;
            colours.push_back(wug::ParseLogLine(line, colour, text) ? colour : -1);
        }
        return colours;
    }

    std::vector<int> modes;
    std::vector<int> stages;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    int runEnded = 0;
    std::function<void(const std::string&)> onLine;
};

// A scripted dialog that also writes its questions into a viewer's events
// ("ask <text>"), so that tests can see what came before a question.
class CSequencedDialog : public CScriptedDialog {
public:
    explicit CSequencedDialog(CRecordingViewer& viewer) : m_viewer(viewer) {}

    bool AskYesNo(const std::string& text) override
    {
        m_viewer.events.push_back("ask " + text);
        return CScriptedDialog::AskYesNo(text);
    }

private:
    CRecordingViewer& m_viewer;
};
