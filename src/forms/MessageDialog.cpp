#include "MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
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
                        QMessageBox::NoButton, parent);
        box.setWindowModality(Qt::ApplicationModal);
        // One role for the three, so that they stand in this order on
        // every platform: 终止, 重试, 忽略.
        QPushButton* abort = box.addButton(QStringLiteral("终止"), QMessageBox::ActionRole);
        QPushButton* retry = box.addButton(QStringLiteral("重试"), QMessageBox::ActionRole);
        QPushButton* ignore = box.addButton(QStringLiteral("忽略"), QMessageBox::ActionRole);
        box.setDefaultButton(abort);
        box.setEscapeButton(abort);
        box.exec();
        if (box.clickedButton() == retry)
            return EDamageAnswer::Retry;
        if (box.clickedButton() == ignore)
            return EDamageAnswer::Ignore;
        return EDamageAnswer::Abort;
    });
}

bool CMessageDialog::AskYesNo(const std::string& text)
{
    return Ask(text, QMessageBox::Yes);
}

bool CMessageDialog::AskYesNoDefaultNo(const std::string& text)
{
    return Ask(text, QMessageBox::No);
}

bool CMessageDialog::Ask(const std::string& text, int defaultButton)
{
    QPointer<QWidget> parent = m_parent;
    return OnGuiThread<bool>([&] {
        return QMessageBox::question(parent, QStringLiteral("wug"), FromUtf8(text),
                                     QMessageBox::Yes | QMessageBox::No,
                                     static_cast<QMessageBox::StandardButton>(defaultButton))
            == QMessageBox::Yes;
    });
}
