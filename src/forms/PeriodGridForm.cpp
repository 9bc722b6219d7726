#include "PeriodGridForm.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "foundation/DataFolder.h"
#include "foundation/Vocabulary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

using form_text::Q;
using form_text::Utf8;

CPeriodGridForm::CPeriodGridForm(IUserDialog& dialog, QWidget* parent, const char* fileName,
                                 const QString& word, const QString& hint, int cursorId,
                                 bool periodRows)
    : CMaintenanceForm(dialog, parent)
    , m_Path(CDataFolder::PathOf(fileName))
    , m_Word(word)
{
    m_pGrid = new CEnableEditListCtrl(dialog, this);
    m_pGrid->setObjectName(QString::number(kGridId));
    m_pGrid->SetEditingEnabled(false);
    m_pGrid->SetCursorId(cursorId);
    m_pGrid->AddColumn(QString(), 60);
    for (int day = 1; day <= wug::kDayCount; ++day)
        m_pGrid->AddColumn(Q(wug::DayName(day)), 50, Qt::AlignHCenter);
    if (periodRows)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            m_pGrid->AppendRow(wug::PeriodName(period));
    connect(m_pGrid, &CEnableEditListCtrl::DoubleClicked, this, &CPeriodGridForm::ToggleAtCursor);

    m_pLevel = new QLineEdit(QString::number(m_nLevel), this);
    m_pLevel->setObjectName(QString::number(kLevelId));
    m_pLevel->setMaximumWidth(60);

    m_pTopRow = new QHBoxLayout;
    m_pTopRow->addWidget(new QLabel(QStringLiteral("约束级别"), this));
    m_pTopRow->addWidget(m_pLevel);
    m_pTopRow->addStretch();
    m_pButtons = new QVBoxLayout;
    m_pLeft = new QVBoxLayout;
    m_pLeft->addLayout(m_pTopRow);
    m_pLeft->addWidget(new QLabel(hint, this));
    m_pLeft->addWidget(m_pGrid, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_pLeft, 1);
    layout->addLayout(m_pButtons);
    resize(440, 330);
}

QPushButton* CPeriodGridForm::AddSideButton(const QString& text, int id)
{
    QPushButton* button = AddButton(text, id);
    m_pButtons->addWidget(button);
    return button;
}

bool CPeriodGridForm::TakeLevel()
{
    return TakeInt(m_pLevel, kMinLevel, kMaxLevel, m_nLevel);
}

void CPeriodGridForm::ShowLevel()
{
    m_pLevel->setText(QString::number(m_nLevel));
}

void CPeriodGridForm::ToggleAtCursor()
{
    int row = -1;
    int column = -1;
    m_pGrid->GetCellAtCursor(row, column);
    if (row < 0 || column < 1)
        return;
    const bool marked = Q(m_pGrid->GetCellText(row, column)) == m_Word;
    m_pGrid->SetCellText(row, column, marked ? std::string() : Utf8(m_Word));
    m_pGrid->viewport()->update();
}

QString CPeriodGridForm::ContentSnapshot() const
{
    return m_pLevel->text() + u'\n' + m_pGrid->Snapshot();
}

bool CPeriodGridForm::GridEdited() const
{
    return Baseline().section(u'\n', 1) != m_pGrid->Snapshot();
}

void CPeriodGridForm::GridReread()
{
    SetBaseline(Baseline().section(u'\n', 0, 0) + u'\n' + m_pGrid->Snapshot());
}

bool CPeriodGridForm::ReadGridSection(const std::string& startTag, const std::string& endTag)
{
    return CInfomation(Dialog(), *m_pGrid).ReadSection(m_Path, startTag, endTag);
}

bool CPeriodGridForm::ReadLevelInto(int& level)
{
    return CInfomation(Dialog(), *m_pGrid)
        .ReadLevel(m_Path, CGridFileReader::kLevelStartTag, CGridFileReader::kLevelEndTag, level);
}

bool CPeriodGridForm::ReloadSection(const std::string& name)
{
    if (!TakeLevel())
        return false;
    if (!ReadGridSection(CGridFileReader::StartTagOf(name), CGridFileReader::EndTagOf(name)))
        m_pGrid->SetDayCells(std::string());
    if (!ReadLevelInto(m_nLevel))
        m_nLevel = -1;
    ShowLevel();
    MarkSaved();
    return true;
}

bool CPeriodGridForm::StoreSection(const std::string& outerStart, const std::string& outerEnd,
                                   const std::string& name)
{
    if (name.empty())
        return StoreGridAndLevel(outerStart, outerEnd, std::string(), std::string());
    return StoreGridAndLevel(outerStart, outerEnd, CGridFileReader::StartTagOf(name),
                             CGridFileReader::EndTagOf(name));
}

bool CPeriodGridForm::StoreGridAndLevel(const std::string& outerStart, const std::string& outerEnd,
                                        const std::string& sectionStart,
                                        const std::string& sectionEnd)
{
    if (!TakeLevel())
        return false;
    if (!WriteLocked([&] {
            return CInfomation(Dialog(), *m_pGrid)
                .WriteGridAndLevel(m_Path, outerStart, outerEnd, sectionStart, sectionEnd, m_nLevel);
        }))
        return false;
    MarkSaved();
    return true;
}

namespace {

// The widgets of a layout that Tab stops at, in the layout's order; for a
// widget that takes no focus itself (a box of choices), those inside it.
void CollectTabStops(QLayout* layout, std::vector<QWidget*>& stops)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* inner = item->layout()) {
            CollectTabStops(inner, stops);
            continue;
        }
        QWidget* widget = item->widget();
        if (!widget)
            continue;
        if (widget->focusPolicy() & Qt::TabFocus) {
            stops.push_back(widget);
            continue;
        }
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (child->focusPolicy() & Qt::TabFocus && !child->focusProxy())
                stops.push_back(child);
    }
}

} // namespace

void CPeriodGridForm::showEvent(QShowEvent* event)
{
    std::vector<QWidget*> stops;
    CollectTabStops(m_pLeft, stops);
    CollectTabStops(m_pButtons, stops);
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(stops[i - 1], stops[i]);
    CMaintenanceForm::showEvent(event);
}
