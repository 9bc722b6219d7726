#include "MaintenanceForm.h"

#include "EnterRouter.h"
#include "FormText.h"

#include "foundation/DataFolder.h"
#include "foundation/PublicOperation.h"
#include "foundation/SchoolLock.h"
#include "foundation/UserDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const char* const CMaintenanceForm::kDiscardQuestion = "修改尚未存储，是否放弃修改并退出？";
const char* const CMaintenanceForm::kSwitchQuestion = "修改尚未存储，是否放弃修改？";

CMaintenanceForm::CMaintenanceForm(IUserDialog& dialog, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
{
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The interface's face, at the size the forms were laid out for.
    QFont font = QApplication::font();
    font.setPointSize(9);
    setFont(font);
    CEnterRouter::EnsureInstalled();
    CEnterRouter::EnableFor(this);
}

void CMaintenanceForm::reject()
{
    if (m_bClosed) {
        QDialog::reject();
        return;
    }
    // No is offered first: Enter keeps the edits.
    if (HasUnsavedEdits() && !m_dialog.AskYesNoDefaultNo(kDiscardQuestion))
        return;
    m_bClosed = true;
    QDialog::reject();
}

bool CMaintenanceForm::MayDiscardEdits(bool edited) const
{
    return !edited || m_dialog.AskYesNoDefaultNo(kSwitchQuestion);
}

void CMaintenanceForm::DiscardAndReread(bool edited, const std::function<bool()>& read,
                                        const std::function<void()>& show)
{
    if (!MayDiscardEdits(edited))
        return;
    if (!read()) {
        CloseForm();
        return;
    }
    show();
}

void CMaintenanceForm::CloseForm()
{
    m_bClosed = true;
    QDialog::done(QDialog::Rejected);
}

bool CMaintenanceForm::TakeInt(QLineEdit* field, int& value)
{
    if (form_text::ParseInt(field->text(), value))
        return true;
    Report("请输入一个整数。");
    field->setFocus();
    field->selectAll();
    return false;
}

bool CMaintenanceForm::TakeInt(QLineEdit* field, int minimum, int maximum, int& value)
{
    int taken = 0;
    if (!TakeInt(field, taken))
        return false;
    if (taken < minimum || taken > maximum) {
        Report(form_text::Utf8(
            QStringLiteral("请输入一个在 %1 和 %2 之间的整数。").arg(minimum).arg(maximum)));
        field->setFocus();
        field->selectAll();
        return false;
    }
    value = taken;
    return true;
}

void CMaintenanceForm::CheckNumberField(QLineEdit* field, int minimum, int maximum,
                                        bool stripZeros)
{
    const auto check = CPublicOperation::CheckNumberField(form_text::Utf8(field->text()), "数字",
                                                          minimum, maximum, stripZeros);
    const QString corrected = form_text::Q(check.text);
    if (corrected != field->text()) {
        const bool blocked = field->blockSignals(true);
        field->setText(corrected);
        field->blockSignals(blocked);
    }
    for (const auto& message : check.messages)
        Report(message);
}

bool CMaintenanceForm::WriteLocked(const std::function<bool()>& write)
{
    return CSchoolLock::WithLock(
        m_dialog, CDataFolder::Get(),
        std::string(CSchoolLock::kStore) + " " + form_text::Utf8(windowTitle()), write);
}

QPushButton* CMaintenanceForm::AddButton(const QString& text, int id)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

CMaintenanceForm::SCommandColumn CMaintenanceForm::AddStoreDiscardExit(const std::function<void()>& store,
                                                                       const std::function<void()>& discard)
{
    SCommandColumn column;
    column.store = AddButton(QStringLiteral("存储"), 1010);
    column.discard = AddButton(QStringLiteral("放弃"), 1009);
    column.exit = AddButton(QStringLiteral("退出"), 1041);
    connect(column.store, &QPushButton::clicked, this, store);
    connect(column.discard, &QPushButton::clicked, this, discard);
    connect(column.exit, &QPushButton::clicked, this, &QDialog::reject);
    column.layout = new QVBoxLayout;
    column.layout->addWidget(column.store);
    column.layout->addWidget(column.discard);
    column.layout->addWidget(column.exit);
    column.layout->addStretch();
    return column;
}

void CMaintenanceForm::Report(const std::string& text) const
{
    m_dialog.Report(text);
}
