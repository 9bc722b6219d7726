#include "ZxkYs.h"

#include "EnableEditListCtrl.h"

#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/StudyOneself.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const std::string kZxkysStart = CStudyOneself::kOuterStartTag;
const std::string kZxkysEnd = CStudyOneself::kOuterEndTag;
const std::string kSectionStart = CGridFileReader::StartTagOf(CStudyOneself::kSectionName);
const std::string kSectionEnd = CGridFileReader::EndTagOf(CStudyOneself::kSectionName);

} // namespace

CZxkYs::CZxkYs(IUserDialog& dialog, QWidget* parent)
    : CPeriodGridForm(dialog, parent, CStudyOneself::kFileName,
                      QString::fromUtf8(CStudyOneself::kSelfStudyWord),
                      QStringLiteral("如设置或取消自习课设置请双击相应节数"), kCursorId, false)
{
    setWindowTitle(QStringLiteral("自习课约束维护"));
    QPushButton* store = AddSideButton(QStringLiteral("存储"), 1010);
    QPushButton* discard = AddSideButton(QStringLiteral("放弃"), 1009);
    QPushButton* exit = AddSideButton(QStringLiteral("退出"), 1041);
    ButtonColumn()->addStretch();
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CZxkYs::Reload);
    connect(exit, &QPushButton::clicked, this, &CZxkYs::reject);

    Reload();
}

void CZxkYs::Reload()
{
    // The level first, then the grid; what is typed in the level field is
    // not looked at.
    if (!ReadLevelInto(Level()))
        Level() = -1;
    ShowLevel();
    ReadGridSection(kSectionStart, kSectionEnd);
    MarkSaved();
}

bool CZxkYs::Store()
{
    return StoreGridAndLevel(kZxkysStart, kZxkysEnd, kSectionStart, kSectionEnd);
}
