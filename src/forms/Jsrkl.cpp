#include "Jsrkl.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "foundation/SilentDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Techer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

using form_text::Q;
using form_text::Utf8;

CJsrkl::CJsrkl(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
{
    setWindowTitle(QStringLiteral("教师日课量"));

    auto field = [this](int id) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        edit->setMaximumWidth(60);
        return edit;
    };
    m_pLevel = field(kLevelId);
    m_pDayCap = field(kDayCapId);
    m_pRowCap = field(kRowCapId);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("约束级别"), this));
    top->addWidget(m_pLevel);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("每位教师每天最多"), this));
    top->addWidget(m_pDayCap);
    top->addWidget(new QLabel(QStringLiteral("节, 连续最多"), this));
    top->addWidget(m_pRowCap);
    top->addWidget(new QLabel(QStringLiteral("节"), this));
    top->addStretch();

    m_pGrid = new CEnableEditListCtrl(dialog, this);
    m_pGrid->setObjectName(QString::number(kGridId));
    m_pGrid->SetEditingEnabled(true);
    m_pGrid->SetCursorId(kCursorId);
    m_pGrid->AddColumn(QStringLiteral("教师"), 120);
    m_pGrid->AddColumn(Q(CTeacherDayCaps::kDayKey), 70, Qt::AlignHCenter);
    m_pGrid->AddColumn(Q(CTeacherDayCaps::kRowKey), 70, Qt::AlignHCenter);
    // The teachers of the records, each number once.
    CSilentDialog quiet;
    const CTecher teachers(quiet);
    for (int i = 0; teachers.IsValid() && i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int year = 0;
        if (!teachers.GetTeacherAt(i, id, name, year, sex) || RowOf(id) >= 0)
            continue;
        m_RowIds.push_back(id);
        m_pGrid->AppendRow(name + "(" + id + ")");
    }
    m_RecordRows = m_RowIds.size();

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(new QLabel(
        QStringLiteral("连续的节数只在上午(第一至第四节)或下午(第五至第七节)之内计算; 空或0为不限。\n"
                       "下表中填了节数的教师按他自己的两个节数, 不按全校的; 年龄约束另外照样起作用"),
        this));
    left->addWidget(m_pGrid, 1);

    const SCommandColumn buttons = AddStoreDiscardExit([this] { Store(); }, [this] { Discard(); });
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons.layout);
    resize(520, 600);
    // Tab goes as the form reads: the level, the two caps, the grid, the buttons.
    QWidget* previous = m_pLevel;
    for (QWidget* next : std::initializer_list<QWidget*> {m_pDayCap, m_pRowCap, m_pGrid, buttons.store,
                                                          buttons.discard, buttons.exit}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // A file that could not be read whole is not written over from half of it.
    if (!Read()) {
        CloseForm();
        return;
    }
    ShowContent();
}

int CJsrkl::RowOf(const std::string& teacherId) const
{
    for (std::size_t row = 0; row < m_RowIds.size(); ++row)
        if (m_RowIds[row] == teacherId)
            return static_cast<int>(row);
    return -1;
}

std::string CJsrkl::CapText(int cap)
{
    return cap == CTeacherDayCaps::kBlank ? std::string() : std::to_string(cap);
}

bool CJsrkl::Read()
{
    const CTeacherDayCaps table(Dialog());
    if (!table.IsValid())
        return false;
    m_Content = table.Content();
    if (!table.IsPresent())
        m_Content.level = wug::kBindingLevel; // a new table binds once stored
    return true;
}

void CJsrkl::ShowContent()
{
    // The teachers of the records, then those only the file lists.
    while (m_pGrid->GetRowCount() > static_cast<int>(m_RecordRows))
        m_pGrid->removeRow(m_pGrid->GetRowCount() - 1);
    m_RowIds.resize(m_RecordRows);
    m_pGrid->SetDayCells("");
    for (const CTeacherDayCaps::STeacher& teacher : m_Content.teachers) {
        int row = RowOf(teacher.id);
        if (row < 0) {
            m_RowIds.push_back(teacher.id);
            m_pGrid->AppendRow(teacher.id);
            row = m_pGrid->GetRowCount() - 1;
        }
        m_pGrid->SetCellText(row, 1, CapText(teacher.caps.day));
        m_pGrid->SetCellText(row, 2, CapText(teacher.caps.row));
    }
    m_pGrid->viewport()->update();
    m_pLevel->setText(QString::number(m_Content.level));
    m_pDayCap->setText(Q(CapText(m_Content.school.day)));
    m_pRowCap->setText(Q(CapText(m_Content.school.row)));
    MarkSaved();
}

bool CJsrkl::TakeCap(const QString& typed, const std::string& what, int& cap) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        cap = CTeacherDayCaps::kBlank;
        return true;
    }
    if (form_text::ParseInt(text, cap) && cap >= 0 && cap <= kMostCap)
        return true;
    Report(what + "(" + Utf8(text) + ")应为0到" + std::to_string(kMostCap) + "的整数, 空或0为不限。");
    return false;
}

bool CJsrkl::TakeField(QLineEdit* field, const std::string& what, int& cap)
{
    if (TakeCap(field->text(), what, cap))
        return true;
    field->setFocus();
    field->selectAll();
    return false;
}

bool CJsrkl::TakeRow(int row, CTeacherDayCaps::SCaps& caps)
{
    const std::string& id = m_RowIds[static_cast<std::size_t>(row)];
    for (const int column : {1, 2}) {
        int& cap = column == 1 ? caps.day : caps.row;
        const char* key = column == 1 ? CTeacherDayCaps::kDayKey : CTeacherDayCaps::kRowKey;
        if (!TakeCap(Q(m_pGrid->GetCellText(row, column)), id + "的" + key, cap)) {
            m_pGrid->setCurrentCell(row, column);
            m_pGrid->setFocus();
            return false;
        }
    }
    return true;
}

bool CJsrkl::Store()
{
    CTeacherDayCaps::SContent content;
    if (!TakeInt(m_pLevel, kMinLevel, kMaxLevel, content.level)
        || !TakeField(m_pDayCap, CTeacherDayCaps::kDayKey, content.school.day)
        || !TakeField(m_pRowCap, CTeacherDayCaps::kRowKey, content.school.row))
        return false;
    // The file's teachers stay in its order; a line the clerk left as it
    // was keeps its text, one he emptied is taken out.
    const CTeacherDayCaps::SCaps none {};
    for (const CTeacherDayCaps::STeacher& listed : m_Content.teachers) {
        CTeacherDayCaps::STeacher teacher = listed;
        const int row = RowOf(listed.id);
        if (row < 0 || !TakeRow(row, teacher.caps))
            return false;
        const bool asShown = Q(m_pGrid->GetCellText(row, 1)).trimmed() == Q(CapText(listed.caps.day))
            && Q(m_pGrid->GetCellText(row, 2)).trimmed() == Q(CapText(listed.caps.row));
        if (asShown)
            teacher.caps = listed.caps;
        if (asShown || !(teacher.caps == none))
            content.teachers.push_back(std::move(teacher));
    }
    for (int row = 0; row < static_cast<int>(m_RowIds.size()); ++row) {
        const std::string& id = m_RowIds[static_cast<std::size_t>(row)];
        const auto listed = [&](const CTeacherDayCaps::STeacher& t) { return t.id == id; };
        if (std::any_of(m_Content.teachers.begin(), m_Content.teachers.end(), listed))
            continue;
        CTeacherDayCaps::STeacher teacher;
        teacher.id = id;
        if (!TakeRow(row, teacher.caps))
            return false;
        if (!(teacher.caps == none))
            content.teachers.push_back(std::move(teacher));
    }
    if (!WriteLocked([&] { return CTeacherDayCaps::Write(Dialog(), content); }))
        return false;
    // What the next reading will give: the file's lines, numbered afresh.
    if (!Read())
        m_Content = content;
    ShowContent();
    return true;
}

void CJsrkl::Discard()
{
    DiscardAndReread(HasUnsavedEdits(), [this] { return Read(); }, [this] { ShowContent(); });
}

QString CJsrkl::ContentSnapshot() const
{
    return m_pGrid->Snapshot() + u'\n' + m_pLevel->text() + u'\n' + m_pDayCap->text() + u'\n' + m_pRowCap->text();
}
