#include "ConsoleDialog.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Messages carry CR LF between their lines; a terminal wants LF.
std::string ForTerminal(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

const char* AnswerName(EDamageAnswer answer)
{
    switch (answer) {
    case EDamageAnswer::Abort: return "Abort";
    case EDamageAnswer::Retry: return "Retry";
    case EDamageAnswer::Ignore: return "Ignore";
    }
    return "";
}

} // namespace

const char* const CConsoleDialog::kLosingNotAnswered = "--yes 不替未完成且课数更少的课程表回答是";

CConsoleDialog::CConsoleDialog(EDamageAnswer damagedAnswer, EYesNo yesNo)
    : m_damagedAnswer(damagedAnswer)
    , m_yesNo(yesNo)
{
}

void CConsoleDialog::Report(const std::string& text)
{
    ++m_reports;
    std::cerr << "提示: " << ForTerminal(text) << std::endl;
}

void CConsoleDialog::Inform(const std::string& text)
{
    ++m_reports;
    std::cerr << "wug: " << ForTerminal(text) << std::endl;
}

EDamageAnswer CConsoleDialog::AskDamaged(const std::string& text)
{
    ++m_damaged;
    // Retry would read the same file again and ask again for ever.
    const EDamageAnswer answer =
        m_damagedAnswer == EDamageAnswer::Retry && m_damaged > 1 ? EDamageAnswer::Abort
                                                                 : m_damagedAnswer;
    std::cerr << "wug: " << ForTerminal(text) << " [" << AnswerName(answer) << "]" << std::endl;
    return answer;
}

bool CConsoleDialog::AskYesNo(const std::string& text)
{
    return Ask(text, EForm::Yes);
}

bool CConsoleDialog::AskYesNoDefaultNo(const std::string& text)
{
    return Ask(text, EForm::DefaultNo);
}

bool CConsoleDialog::AskYesNoLosing(const std::string& text)
{
    return Ask(text, EForm::Losing);
}

bool CConsoleDialog::Ask(const std::string& text, EForm form)
{
    const bool defaultNo = form != EForm::Yes;
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    switch (m_yesNo) {
    case EYesNo::Yes:
        if (form != EForm::Losing) {
            std::cerr << "wug: " << ForTerminal(text) << " [是]" << std::endl;
            return true;
        }
        // Only the user himself answers this one: on a terminal it is
        // asked, without one it is No.
        if (!terminal) {
            std::cerr << "wug: " << ForTerminal(text) << " [否] (" << kLosingNotAnswered << ")"
                      << std::endl;
            return false;
        }
        break;
    case EYesNo::No:
        std::cerr << "wug: " << ForTerminal(text) << " [否]" << std::endl;
        return false;
    case EYesNo::Ask:
        break;
    }
    if (!terminal) {
        std::cerr << "wug: " << ForTerminal(text) << " [否]" << std::endl;
        return false;
    }
    std::cerr << "wug: " << ForTerminal(text) << (defaultNo ? " [否]" : "") << " (y/n) "
              << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer))
        return false;
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y' || answer.rfind("是", 0) == 0);
}
