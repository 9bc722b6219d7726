#include "AbsenceDialog.h"

#include "CoverDates.h"

#include "foundation/UserDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAbsenceDialog::CAbsenceDialog(IUserDialog& dialog,
                               const std::vector<std::pair<std::string, std::string>>& teachers,
                               const SAbsence& absence, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
    , m_Absence(absence)
{
    setWindowTitle(QStringLiteral("请假登记"));
    auto* form = new QFormLayout;
    m_pTeacher = new QComboBox(this);
    m_pTeacher->setObjectName(QStringLiteral("teacher"));
    for (const auto& [id, words] : teachers)
        m_pTeacher->addItem(QString::fromStdString(words), QString::fromStdString(id));
    const int at = m_pTeacher->findData(QString::fromStdString(absence.teacherId));
    if (at >= 0)
        m_pTeacher->setCurrentIndex(at);
    form->addRow(QStringLiteral("教师(&T):"), m_pTeacher);
    m_pFrom = new QDateEdit(wug::coverdates::ToQDate(absence.from), this);
    m_pFrom->setObjectName(QStringLiteral("from"));
    m_pFrom->setCalendarPopup(true);
    m_pFrom->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("从(&F):"), m_pFrom);
    m_pTo = new QDateEdit(wug::coverdates::ToQDate(absence.to), this);
    m_pTo->setObjectName(QStringLiteral("to"));
    m_pTo->setCalendarPopup(true);
    m_pTo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("到(&O):"), m_pTo);
    m_pPeriods = new QLineEdit(QString::fromStdString(CAbsences::PeriodsText(absence.periods)), this);
    m_pPeriods->setObjectName(QStringLiteral("periods"));
    m_pPeriods->setPlaceholderText(QStringLiteral("1-7, 5-7, 2,3"));
    form->addRow(QStringLiteral("节次(&P):"), m_pPeriods);
    m_pReason = new QComboBox(this);
    m_pReason->setObjectName(QStringLiteral("reason"));
    m_pReason->setEditable(true);
    m_pReason->addItems({QStringLiteral("病假"), QStringLiteral("事假"), QStringLiteral("公出"),
                         QStringLiteral("培训")});
    m_pReason->setCurrentText(QString::fromStdString(absence.reason));
    form->addRow(QStringLiteral("事由(&R):"), m_pReason);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAbsenceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CAbsenceDialog::Problem() const
{
    std::vector<int> periods;
    if (m_pTeacher->currentIndex() < 0)
        return QStringLiteral("请选择教师");
    if (!CAbsences::ParsePeriods(m_pPeriods->text().trimmed().toStdString(), periods))
        return QStringLiteral("节次应为 1 到 7 的节次或范围, 如 1-7、5-7、2,3");
    if (m_pTo->date() < m_pFrom->date())
        return QStringLiteral("结束日期不能早于开始日期");
    if (m_pReason->currentText().trimmed().isEmpty())
        return QStringLiteral("请填写事由");
    if (m_pReason->currentText().contains(QLatin1Char('\t')))
        return QStringLiteral("事由不能含有制表符");
    return {};
}

void CAbsenceDialog::accept()
{
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        m_dialog.Report(problem.toStdString());
        return;
    }
    m_Absence.teacherId = m_pTeacher->currentData().toString().toStdString();
    m_Absence.from = wug::coverdates::FromQDate(m_pFrom->date());
    m_Absence.to = wug::coverdates::FromQDate(m_pTo->date());
    CAbsences::ParsePeriods(m_pPeriods->text().trimmed().toStdString(), m_Absence.periods);
    m_Absence.reason = m_pReason->currentText().trimmed().toStdString();
    QDialog::accept();
}
