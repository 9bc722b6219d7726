#include "MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs `show` on the user-interface thread and hands back its result.
template <class Result, class Show>
Result OnGuiThread(Show show)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return show();
    Result result {};
    QMetaObject::invokeMethod(app, [&] { result = show(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace

CMessageDialog::CMessageDialog(QWidget* parent)
    : m_parent(parent)
{
}

void CMessageDialog::Report(const std::string& text)
{
    QPointer<QWidget> parent = m_parent;
    OnGuiThread<int>([&] {
        QMessageBox::critical(parent, QStringLiteral("提示"), FromUtf8(text));
        return 0;
    });
}

void CMessageDialog::Inform(const std::string& text)
{
    QPointer<QWidget> parent = m_parent;
    OnGuiThread<int>([&] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("wug"), FromUtf8(text),
                        QMessageBox::Ok, parent);
        return box.exec();
    });
}

EDamageAnswer CMessageDialog::AskDamaged(const std::string& text)
{
    QPointer<QWidget> parent = m_parent;
    return OnGuiThread<EDamageAnswer>([&] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("wug"), FromUtf8(text),
                        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, parent);
        box.setWindowModality(Qt::ApplicationModal);
        switch (box.exec()) {
        case QMessageBox::Retry:
            return EDamageAnswer::Retry;
        case QMessageBox::Ignore:
            return EDamageAnswer::Ignore;
        default:
            return EDamageAnswer::Abort;
        }
    });
}

bool CMessageDialog::AskYesNo(const std::string& text)
{
    QPointer<QWidget> parent = m_parent;
    return OnGuiThread<bool>([&] {
        return QMessageBox::question(parent, QStringLiteral("wug"), FromUtf8(text),
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    });
}
