#include "Jssjys.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "constraints/Teacher_Time_Limit.h"
#include "foundation/SystemClock.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using form_text::Q;
using form_text::Utf8;

namespace {

// A drop-down box whose entry can also be typed (a teacher's number, say).
QComboBox* NewPickBox(QWidget* parent, int id)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(id));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

} // namespace

CJssjys::CJssjys(IUserDialog& dialog, QWidget* parent)
    : CPeriodGridForm(dialog, parent, CTeacher_Time_Limit::kFileName,
                      QString::fromUtf8(CTeacher_Time_Limit::kBlockedWord),
                      QStringLiteral("如允许或禁止设置请双击相应节数"), kCursorId, true)
{
    setWindowTitle(QStringLiteral("教师时间约束"));

    m_pTeacherPick = new QRadioButton(QStringLiteral("教师"), this);
    m_pTeacherPick->setObjectName(QString::number(kTeacherPickId));
    m_pNumber = NewPickBox(this, kNumberId);
    m_pName = NewPickBox(this, kNameId);
    auto* teacherRow = new QHBoxLayout;
    teacherRow->addWidget(m_pTeacherPick);
    teacherRow->addWidget(new QLabel(QStringLiteral("编号"), this));
    teacherRow->addWidget(m_pNumber);
    teacherRow->addWidget(new QLabel(QStringLiteral("姓名"), this));
    teacherRow->addWidget(m_pName);
    teacherRow->addStretch();

    m_pGroupPick = new QRadioButton(QStringLiteral("教研组"), this);
    m_pGroupPick->setObjectName(QString::number(kGroupPickId));
    m_pSubject = NewPickBox(this, kSubjectId);
    m_pHalfDay = NewPickBox(this, kHalfDayId);
    for (int halfDay = 0; halfDay < kHalfDayCount; ++halfDay)
        m_pHalfDay->addItem(Q(HalfDayName(halfDay)));
    QPushButton* mark = AddButton(QStringLiteral("标记半天"), kMarkHalfDayId);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_pGroupPick);
    groupRow->addWidget(new QLabel(QStringLiteral("科目"), this));
    groupRow->addWidget(m_pSubject);
    groupRow->addWidget(new QLabel(QStringLiteral("教研活动"), this));
    groupRow->addWidget(m_pHalfDay);
    groupRow->addWidget(mark);
    groupRow->addStretch();
    LeftColumn()->insertLayout(1, teacherRow);
    LeftColumn()->insertLayout(2, groupRow);

    connect(m_pTeacherPick, &QRadioButton::clicked, this, [this] { SwitchPick(EPick::Teacher); });
    connect(m_pGroupPick, &QRadioButton::clicked, this,
            [this] { SwitchPick(EPick::SubjectGroup); });
    connect(m_pNumber, &QComboBox::activated, this, &CJssjys::ChooseTeacher);
    connect(m_pName, &QComboBox::activated, this, &CJssjys::ChooseTeacher);
    connect(m_pSubject, &QComboBox::activated, this, &CJssjys::ChooseSubject);
    connect(mark, &QPushButton::clicked, this, &CJssjys::MarkHalfDay);

    QPushButton* store = AddSideButton(QStringLiteral("存储"), 1010);
    QPushButton* discard = AddSideButton(QStringLiteral("放弃"), 1009);
    QPushButton* exit = AddSideButton(QStringLiteral("退出"), 1041);
    ButtonColumn()->addStretch();
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CJssjys::Reload);
    connect(exit, &QPushButton::clicked, this, &CJssjys::reject);
    resize(560, 400);

    FillChoices();
    // A file that could not be read whole is not written over from half
    // of it.
    if (!Read()) {
        CloseForm();
        return;
    }
    ShowChoice();
}

std::string CJssjys::HalfDayName(int halfDay)
{
    return wug::DayName(halfDay / 2 + 1) + (halfDay % 2 == 0 ? "上午" : "下午");
}

wug::WeekMask CJssjys::HalfDayWeek(int halfDay)
{
    if (halfDay < 0 || halfDay >= kHalfDayCount)
        return 0;
    const int day = halfDay / 2 + 1;
    const bool morning = halfDay % 2 == 0;
    return wug::WeekMaskOf([&](int d, int period) {
        return d == day && (period <= kLastMorningPeriod) == morning;
    });
}

void CJssjys::FillChoices()
{
    const CTecher teachers(Dialog());
    if (teachers.IsValid())
        for (int i = 0; i < teachers.GetCount(); ++i) {
            std::string id, name, sex;
            int year = 0;
            teachers.GetTeacherAt(i, id, name, year, sex);
            const auto same = [&](const STeacherChoice& t) { return t.id == id; };
            if (id.empty() || std::any_of(m_Teachers.begin(), m_Teachers.end(), same))
                continue;
            std::string caption;
            teachers.GetCaption(id, caption);
            m_Teachers.push_back({id, caption});
            m_pNumber->addItem(Q(id));
            m_pName->addItem(Q(caption));
        }

    CSystemClock clock;
    const CTecher_Course assignments(Dialog(), clock);
    if (assignments.IsValid())
        for (int i = 0; i < assignments.GetCount(); ++i) {
            const CTecher_Course_Element* assignment = nullptr;
            if (!assignments.GetAssignmentAt(i, assignment) || assignment->m_nWeekly < 1
                || assignment->m_Subject.empty() || assignment->m_TeacherId.empty())
                continue;
            const std::pair<std::string, std::string> pair {assignment->m_Subject,
                                                            assignment->m_TeacherId};
            if (std::find(m_SubjectTeachers.begin(), m_SubjectTeachers.end(), pair)
                == m_SubjectTeachers.end())
                m_SubjectTeachers.push_back(pair);
            if (std::find(m_Subjects.begin(), m_Subjects.end(), pair.first) == m_Subjects.end()) {
                m_Subjects.push_back(pair.first);
                m_pSubject->addItem(Q(pair.first));
            }
        }

    if (!m_Teachers.empty())
        m_TeacherId = m_Teachers.front().id;
    if (!m_Subjects.empty())
        m_Subject = m_Subjects.front();
}

std::vector<std::string> CJssjys::TeachersOf(const std::string& subject) const
{
    std::vector<std::string> ids;
    for (const auto& [taught, id] : m_SubjectTeachers)
        if (taught == subject)
            ids.push_back(id);
    return ids;
}

bool CJssjys::Read()
{
    const CTeacher_Time_Limit table(Dialog());
    if (!table.IsValid())
        return false;
    // No file yet: nobody is blocked, and what is stored binds.
    m_Content = table.IsPresent() ? CTeacherTimeFile::ContentOf(table) : STeacherTimeContent {};
    return true;
}

wug::WeekMask CJssjys::BlockedOf(const std::string& teacherId) const
{
    for (const auto& teacher : m_Content.teachers)
        if (teacher.teacherId == teacherId)
            return teacher.blocked;
    return 0;
}

wug::WeekMask CJssjys::GroupWeek() const
{
    const std::vector<std::string> ids = TeachersOf(m_Subject);
    if (ids.empty())
        return 0;
    wug::WeekMask week = wug::kWholeWeek;
    for (const std::string& id : ids)
        week &= BlockedOf(id);
    return week;
}

wug::WeekMask CJssjys::GridWeek() const
{
    const QString word = QString::fromUtf8(CTeacher_Time_Limit::kBlockedWord);
    return wug::WeekMaskOf([&](int day, int period) {
        return Q(Grid()->GetCellText(period - 1, day)) == word;
    });
}

void CJssjys::ShowWeek(wug::WeekMask week)
{
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            Grid()->SetCellText(period - 1, day,
                                (week & wug::SlotBit(day, period)) ? CTeacher_Time_Limit::kBlockedWord
                                                                   : "");
    Grid()->viewport()->update();
}

void CJssjys::ShowControls()
{
    (m_Pick == EPick::Teacher ? m_pTeacherPick : m_pGroupPick)->setChecked(true);
    const auto at = std::find_if(m_Teachers.begin(), m_Teachers.end(),
                                 [&](const STeacherChoice& t) { return t.id == m_TeacherId; });
    const int index = at == m_Teachers.end() ? -1 : static_cast<int>(at - m_Teachers.begin());
    m_pNumber->setCurrentIndex(index);
    m_pName->setCurrentIndex(index);
    m_pSubject->setCurrentIndex(m_pSubject->findText(Q(m_Subject), Qt::MatchExactly));
}

void CJssjys::ShowChoice()
{
    ShowControls();
    ShowWeek(m_Pick == EPick::Teacher ? BlockedOf(m_TeacherId) : GroupWeek());
    Level() = m_Content.level;
    ShowLevel();
    MarkSaved();
}

void CJssjys::SwitchPick(EPick pick)
{
    if (pick == m_Pick)
        return;
    if (!MayDiscardEdits(HasUnsavedEdits())) {
        ShowControls();
        return;
    }
    m_Pick = pick;
    ShowChoice();
}

void CJssjys::ChooseTeacher(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Teachers.size()))
        return;
    const std::string& id = m_Teachers[static_cast<std::size_t>(index)].id;
    if (m_Pick == EPick::Teacher && id == m_TeacherId) {
        ShowControls(); // the other box follows
        return;
    }
    if (!MayDiscardEdits(HasUnsavedEdits())) {
        ShowControls();
        return;
    }
    m_TeacherId = id;
    m_Pick = EPick::Teacher;
    ShowChoice();
}

void CJssjys::ChooseSubject(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Subjects.size()))
        return;
    const std::string& subject = m_Subjects[static_cast<std::size_t>(index)];
    if (m_Pick == EPick::SubjectGroup && subject == m_Subject)
        return;
    if (!MayDiscardEdits(HasUnsavedEdits())) {
        ShowControls();
        return;
    }
    m_Subject = subject;
    m_Pick = EPick::SubjectGroup;
    ShowChoice();
}

void CJssjys::MarkHalfDay()
{
    // A typed text that names no half-day marks nothing.
    ShowWeek(GridWeek() | HalfDayWeek(m_pHalfDay->findText(m_pHalfDay->currentText(), Qt::MatchExactly)));
}

void CJssjys::Reload()
{
    if (Read())
        ShowChoice();
}

void CJssjys::SetBlocked(STeacherTimeContent& content, const std::string& teacherId,
                         wug::WeekMask blocked) const
{
    for (auto& teacher : content.teachers)
        if (teacher.teacherId == teacherId) {
            teacher.blocked = blocked;
            return;
        }
    if (blocked != 0)
        content.teachers.push_back({teacherId, blocked});
}

bool CJssjys::Store()
{
    if (!TakeLevel())
        return false;
    STeacherTimeContent content = m_Content;
    content.level = Level();
    const wug::WeekMask shown = GridWeek();
    if (m_Pick == EPick::Teacher) {
        if (!m_TeacherId.empty())
            SetBlocked(content, m_TeacherId, shown);
    } else {
        // Only what the clerk unmarked is freed for each of them.
        const wug::WeekMask freed = GroupWeek() & ~shown;
        for (const std::string& id : TeachersOf(m_Subject))
            SetBlocked(content, id, (BlockedOf(id) & ~freed) | shown);
    }
    if (!WriteLocked([&] { return CTeacherTimeFile::Write(Dialog(), content); }))
        return false;
    m_Content = content;
    ShowChoice();
    return true;
}
