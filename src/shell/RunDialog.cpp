#include "RunDialog.h"

#include "BlockingCall.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace {

// Runs `ask` on the thread of `context` and waits for its answer.
template <class Result, class Ask>
Result OnContextThread(QObject& context, Ask ask)
{
    Result result {};
    CallOnThreadOf(context, [&] { result = ask(); });
    return result;
}

} // namespace

CRunDialog::CRunDialog(IUserDialog& shown, QObject& context)
    : m_shown(shown)
    , m_context(context)
{
}

void CRunDialog::Report(const std::string& text)
{
    OnContextThread<int>(m_context, [&] {
        if (m_bAnsweredYes)
            m_ReportsAfterYes.push_back(text);
        if (!m_bQuiet)
            m_shown.Report(text);
        return 0;
    });
}

void CRunDialog::Inform(const std::string& text)
{
    OnContextThread<int>(m_context, [&] {
        if (!m_bQuiet)
            m_shown.Inform(text);
        return 0;
    });
}

EDamageAnswer CRunDialog::AskDamaged(const std::string& text)
{
    return OnContextThread<EDamageAnswer>(m_context, [&] {
        return m_bQuiet ? EDamageAnswer::Abort : m_shown.AskDamaged(text);
    });
}

bool CRunDialog::Ask(const std::string& text, bool offerYes)
{
    return OnContextThread<bool>(m_context, [&] {
        if (m_bQuiet)
            return false;
        const bool yes = offerYes ? m_shown.AskYesNo(text) : m_shown.AskYesNoDefaultNo(text);
        m_bAnsweredYes = m_bAnsweredYes || yes;
        return yes;
    });
}

bool CRunDialog::AskYesNo(const std::string& text)
{
    return Ask(text, true);
}

bool CRunDialog::AskYesNoDefaultNo(const std::string& text)
{
    return Ask(text, false);
}
