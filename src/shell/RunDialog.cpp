#include "RunDialog.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace {

// Runs `ask` on the thread of `context` and waits for its answer.
template <class Result, class Ask>
Result OnContextThread(QObject& context, Ask ask)
{
    if (QThread::currentThread() == context.thread())
        return ask();
    Result result {};
    QMetaObject::invokeMethod(&context, [&] { result = ask(); }, Qt::BlockingQueuedConnection);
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

bool CRunDialog::AskYesNo(const std::string& text)
{
    return OnContextThread<bool>(m_context,
                                 [&] { return m_bQuiet ? false : m_shown.AskYesNo(text); });
}
