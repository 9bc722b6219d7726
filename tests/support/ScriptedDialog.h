#pragma once

#include "foundation/UserDialog.h"

#include <deque>
#include <string>
#include <vector>

// A dialog for tests: records every report and question, and answers the
// questions from queues (Abort and No once a queue is empty).
class CScriptedDialog : public IUserDialog {
public:
    void Report(const std::string& text) override;
    void Inform(const std::string& text) override;
    EDamageAnswer AskDamaged(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    // Asked and answered as AskYesNo (the question is among its questions),
    // and noted as one that offered No first.
    bool AskYesNoDefaultNo(const std::string& text) override;
    // Asked and answered as AskYesNoDefaultNo (among both lists), and noted
    // as one whose Yes loses lessons.
    bool AskYesNoLosing(const std::string& text) override;

    void QueueDamaged(EDamageAnswer answer) { m_damagedAnswers.push_back(answer); }
    void QueueYesNo(bool answer) { m_yesNoAnswers.push_back(answer); }

    const std::vector<std::string>& Reports() const { return m_reports; }
    const std::vector<std::string>& Informs() const { return m_informs; }
    const std::vector<std::string>& DamagedQuestions() const { return m_damagedQuestions; }
    const std::vector<std::string>& YesNoQuestions() const { return m_yesNoQuestions; }
    const std::vector<std::string>& DefaultNoQuestions() const { return m_defaultNoQuestions; }
    const std::vector<std::string>& LosingQuestions() const { return m_losingQuestions; }
    // Nothing reported and nothing asked.
    bool Silent() const;
    void Clear();

private:
    std::vector<std::string> m_reports;
    std::vector<std::string> m_informs;
    std::vector<std::string> m_damagedQuestions;
    std::vector<std::string> m_yesNoQuestions;
    std::vector<std::string> m_defaultNoQuestions;
    std::vector<std::string> m_losingQuestions;
    std::deque<EDamageAnswer> m_damagedAnswers;
    std::deque<bool> m_yesNoAnswers;
};
