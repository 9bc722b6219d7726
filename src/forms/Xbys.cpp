#include "Xbys.h"

#include "EnableEditListCtrl.h"

#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/Sex_Limit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const std::string kXbysStart = CSex_Limit::kOuterStartTag;
const std::string kXbysEnd = CSex_Limit::kOuterEndTag;

} // namespace

CXbys::CXbys(IUserDialog& dialog, QWidget* parent)
    : CPeriodGridForm(dialog, parent, CSex_Limit::kFileName,
                      QString::fromUtf8(CSex_Limit::kForbiddenWord),
                      QStringLiteral("如允许或禁止设置请双击相应节数"), kCursorId, true)
{
    setWindowTitle(QStringLiteral("性别约束"));
    m_pMale = new QRadioButton(QStringLiteral("男"), this);
    m_pMale->setObjectName(QString::number(kMaleId));
    m_pFemale = new QRadioButton(QStringLiteral("女"), this);
    m_pFemale->setObjectName(QString::number(kFemaleId));
    TopRow()->addWidget(m_pMale);
    TopRow()->addWidget(m_pFemale);
    connect(m_pMale, &QRadioButton::clicked, this, [this] { SwitchSex(CSex_Limit::kMale); });
    connect(m_pFemale, &QRadioButton::clicked, this, [this] { SwitchSex(CSex_Limit::kFemale); });

    QPushButton* store = AddSideButton(QStringLiteral("存储"), 1010);
    QPushButton* discard = AddSideButton(QStringLiteral("放弃"), 1009);
    QPushButton* exit = AddSideButton(QStringLiteral("退出"), 1041);
    ButtonColumn()->addStretch();
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CXbys::Reload);
    connect(exit, &QPushButton::clicked, this, &CXbys::reject);

    m_Sex = CSex_Limit::kMale;
    CheckSexButton();
    Reload();
    MarkSaved();
}

void CXbys::CheckSexButton()
{
    (m_Sex == CSex_Limit::kFemale ? m_pFemale : m_pMale)->setChecked(true);
}

void CXbys::SwitchSex(const std::string& sex)
{
    // The grid and the level are both read afresh.
    if (!MayDiscardEdits(HasUnsavedEdits())) {
        CheckSexButton();
        return;
    }
    // With the level refused the grid could not be read again, and the
    // shown grid would be stored under the other sex: stay with this one.
    if (!TakeLevel()) {
        CheckSexButton();
        return;
    }
    m_Sex = sex;
    CheckSexButton();
    Reload();
}

void CXbys::Reload()
{
    ReloadSection(m_Sex);
}

bool CXbys::Store()
{
    return StoreSection(kXbysStart, kXbysEnd, m_Sex);
}
