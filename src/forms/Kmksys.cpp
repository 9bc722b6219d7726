#include "Kmksys.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "constraints/Course_Limit.h"
#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "schooldata/Course_Num.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

using form_text::Q;
using form_text::Utf8;

namespace {

const std::string kKmksStart = CCourse_Limit::kOuterStartTag;
const std::string kKmksEnd = CCourse_Limit::kOuterEndTag;

} // namespace

CKmksys::CKmksys(IUserDialog& dialog, QWidget* parent)
    : CPeriodGridForm(dialog, parent, CCourse_Limit::kFileName,
                      QString::fromUtf8(CCourse_Limit::kAllowedWord),
                      QStringLiteral("如允许或禁止设置请双击相应节数"), kCursorId, true)
{
    setWindowTitle(QStringLiteral("科目课次约束"));
    m_pSubject = new QComboBox(this);
    m_pSubject->setObjectName(QString::number(kSubjectId));
    m_pSubject->setEditable(true);
    m_pSubject->setInsertPolicy(QComboBox::NoInsert);
    m_pSubject->setMaxVisibleItems(15);
    TopRow()->insertWidget(0, m_pSubject);
    connect(m_pSubject, &QComboBox::activated, this, &CKmksys::SubjectSelected);

    QPushButton* store = AddSideButton(QStringLiteral("存储"), 1038);
    QPushButton* discard = AddSideButton(QStringLiteral("放弃"), 1009);
    QPushButton* allow = AddSideButton(QStringLiteral("全允许"), 1039);
    QPushButton* forbid = AddSideButton(QStringLiteral("全禁止"), 1040);
    QPushButton* exit = AddSideButton(QStringLiteral("退出"), 1041);
    ButtonColumn()->addStretch();
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CKmksys::Reload);
    connect(allow, &QPushButton::clicked, this, &CKmksys::AllowAll);
    connect(forbid, &QPushButton::clicked, this, &CKmksys::ForbidAll);
    connect(exit, &QPushButton::clicked, this, &CKmksys::reject);

    const CCourse_Num lessons(dialog);
    if (!lessons.IsValid()) {
        Report("课程表类初始化不成功");
        m_pSubject->setEditText(QString());
        MarkSaved();
        return;
    }
    for (int i = 0; i < lessons.GetSubjectCount(); ++i) {
        std::string subject;
        if (lessons.GetSubjectName(i, subject))
            m_pSubject->addItem(Q(subject));
    }
    m_pSubject->setCurrentIndex(0);
    m_nSubjectIndex = 0;
    Reload();
    MarkSaved();
}

void CKmksys::SubjectSelected(int index)
{
    // The level stays as typed; the grid of another subject replaces this one.
    if (!MayDiscardEdits(GridEdited())) {
        m_pSubject->setCurrentIndex(m_nSubjectIndex);
        return;
    }
    m_nSubjectIndex = index;
    const std::string subject = Utf8(m_pSubject->itemText(index));
    if (!ReadGridSection(CGridFileReader::StartTagOf(subject), CGridFileReader::EndTagOf(subject)))
        Grid()->SetDayCells(std::string());
    GridReread();
}

void CKmksys::Reload()
{
    ReloadSection(Utf8(m_pSubject->currentText()));
}

bool CKmksys::Store()
{
    return StoreSection(kKmksStart, kKmksEnd, Utf8(m_pSubject->currentText()));
}

void CKmksys::AllowAll()
{
    Grid()->SetDayCells(CCourse_Limit::kAllowedWord);
}

void CKmksys::ForbidAll()
{
    Grid()->SetDayCells(std::string());
}
