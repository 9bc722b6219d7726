#include "Ltys.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "foundation/SilentDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Course_Num.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

using form_text::Q;
using form_text::Utf8;

namespace {

constexpr int kCountWidths[CDoubleLessons::kColumns] = {50, 50, 50, 50, 60, 60, 60, 60};

// The table as it stands without the file: the built-in double of 语文 in
// every column whose classes have two or more 语文 lessons a week (every
// column when the lesson counts cannot be read).
CDoubleLessons::SContent BuiltInContent()
{
    CDoubleLessons::SSubject chinese;
    chinese.name = wug::kDoubleLessonSubject;
    CSilentDialog quiet;
    const CCourse_Num lessons(quiet);
    for (int grade = 1; grade <= wug::kGradeCount; ++grade)
        for (bool liberalArts : {false, true}) {
            // Only 高二 and 高三 have a column of their liberal-arts classes.
            if (liberalArts && CDoubleLessons::ColumnOf(grade, true) == CDoubleLessons::ColumnOf(grade, false))
                continue;
            int weekly = 2;
            if (lessons.IsValid() && !lessons.GetLessonCount(chinese.name, grade, liberalArts, weekly))
                weekly = 0;
            chinese.counts[static_cast<std::size_t>(CDoubleLessons::ColumnOf(grade, liberalArts))] =
                weekly >= 2 ? 1 : 0;
        }
    CDoubleLessons::SContent content;
    content.level = wug::kBindingLevel;
    content.subjects.push_back(std::move(chinese));
    return content;
}

} // namespace

CLtys::CLtys(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
{
    setWindowTitle(QStringLiteral("连堂约束"));

    m_pGrid = new CEnableEditListCtrl(dialog, this);
    m_pGrid->setObjectName(QString::number(kGridId));
    m_pGrid->SetEditingEnabled(true);
    m_pGrid->SetCursorId(kCursorId);
    m_pGrid->AddColumn(QString(), 60);
    const auto& labels = wug::LessonColumnLabels();
    for (int column = 0; column < CDoubleLessons::kColumns; ++column)
        m_pGrid->AddColumn(Q(labels[static_cast<std::size_t>(column)]), kCountWidths[column],
                           Qt::AlignHCenter);
    for (const std::string& subject : wug::SplitList(wug::SubjectList))
        if (!subject.empty()) {
            m_SchoolSubjects.push_back(subject);
            m_pGrid->AppendRow(subject);
        }

    m_pLevel = new QLineEdit(this);
    m_pLevel->setObjectName(QString::number(kLevelId));
    m_pLevel->setMaximumWidth(60);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("约束级别"), this));
    top->addWidget(m_pLevel);
    top->addStretch();

    auto* breaks = new QGroupBox(QStringLiteral("课间 (连堂不跨过这些节次之后的课间)"), this);
    auto* breakRow = new QHBoxLayout(breaks);
    for (std::size_t i = 0; i < kBreakPeriods.size(); ++i) {
        const int period = kBreakPeriods[i];
        m_pBreaks[i] = new QCheckBox(Q(wug::PeriodName(period)) + QStringLiteral("后"), breaks);
        m_pBreaks[i]->setObjectName(QString::number(kFirstBreakId + period));
        breakRow->addWidget(m_pBreaks[i]);
    }
    breakRow->addWidget(new QLabel(QStringLiteral("(第四节后的午休总不跨过)"), breaks));
    breakRow->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(new QLabel(
        QStringLiteral("每格为该年级每个班每周的连堂次数 (0到%1, 0为不排连堂); 约束级别为1以上时,\n"
                       "各科目(语文也不例外)只按这里排连堂")
            .arg(CDoubleLessons::kMostPerWeek),
        this));
    left->addWidget(m_pGrid, 1);
    left->addWidget(breaks);

    const SCommandColumn buttons = AddStoreDiscardExit([this] { Store(); }, [this] { Discard(); });
    QPushButton* store = buttons.store;
    QPushButton* discard = buttons.discard;
    QPushButton* exit = buttons.exit;

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons.layout);
    resize(640, 640);
    // Tab goes as the form reads: the level, the grid, the breaks, the buttons.
    QWidget* previous = m_pLevel;
    for (QWidget* next : std::initializer_list<QWidget*> {m_pGrid, m_pBreaks[0]}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (std::size_t i = 1; i < kBreakPeriods.size(); ++i) {
        setTabOrder(previous, m_pBreaks[i]);
        previous = m_pBreaks[i];
    }
    for (QWidget* next : std::initializer_list<QWidget*> {store, discard, exit}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // A file that could not be read whole is not written over from half of it.
    if (!Read()) {
        CloseForm();
        return;
    }
    ShowContent();
    m_pGrid->FitWidthToColumns();
}

QCheckBox* CLtys::BreakBox(int period) const
{
    const auto* at = std::find(kBreakPeriods.begin(), kBreakPeriods.end(), period);
    return at == kBreakPeriods.end() ? nullptr
                                     : m_pBreaks[static_cast<std::size_t>(at - kBreakPeriods.begin())];
}

bool CLtys::Read()
{
    const CDoubleLessons table(Dialog());
    if (!table.IsValid())
        return false;
    m_Content = table.IsPresent() ? table.Content() : BuiltInContent();
    return true;
}

int CLtys::RowOf(const std::string& subject) const
{
    for (int row = 0; row < m_pGrid->GetRowCount(); ++row)
        if (m_pGrid->GetCellText(row, 0) == subject)
            return row;
    return -1;
}

void CLtys::ShowContent()
{
    // The school's subjects, then those only the file lists.
    while (m_pGrid->GetRowCount() > static_cast<int>(m_SchoolSubjects.size()))
        m_pGrid->removeRow(m_pGrid->GetRowCount() - 1);
    m_pGrid->SetDayCells("0");
    for (const CDoubleLessons::SSubject& subject : m_Content.subjects) {
        int row = RowOf(subject.name);
        if (row < 0) {
            m_pGrid->AppendRow(subject.name);
            row = m_pGrid->GetRowCount() - 1;
        }
        for (std::size_t c = 0; c < subject.counts.size(); ++c)
            m_pGrid->SetCellText(row, static_cast<int>(c) + 1, std::to_string(subject.counts[c]));
    }
    m_pGrid->viewport()->update();
    m_pLevel->setText(QString::number(m_Content.level));
    for (int period : kBreakPeriods)
        BreakBox(period)->setChecked(
            std::find(m_Content.breaks.begin(), m_Content.breaks.end(), period) != m_Content.breaks.end());
    MarkSaved();
}

bool CLtys::TakeRow(int row, std::array<int, CDoubleLessons::kColumns>& counts)
{
    const auto& labels = wug::LessonColumnLabels();
    for (int c = 0; c < CDoubleLessons::kColumns; ++c) {
        const QString text = Q(m_pGrid->GetCellText(row, c + 1)).trimmed();
        int value = 0;
        if (text.isEmpty() // an emptied cell: no doubles
            || (form_text::ParseInt(text, value) && value >= 0 && value <= CDoubleLessons::kMostPerWeek)) {
            counts[static_cast<std::size_t>(c)] = value;
            continue;
        }
        Report(m_pGrid->GetCellText(row, 0) + labels[static_cast<std::size_t>(c)] + "的连堂次数("
               + Utf8(text) + ")应为0到" + std::to_string(CDoubleLessons::kMostPerWeek) + "的整数。");
        m_pGrid->setCurrentCell(row, c + 1);
        m_pGrid->setFocus();
        return false;
    }
    return true;
}

bool CLtys::Store()
{
    CDoubleLessons::SContent content = m_Content;
    if (!TakeInt(m_pLevel, kMinLevel, kMaxLevel, content.level))
        return false;
    // The file's subjects stay in its order, with no doubles too; another
    // subject is added only with a double lesson.
    for (CDoubleLessons::SSubject& subject : content.subjects)
        if (const int row = RowOf(subject.name); row >= 0 && !TakeRow(row, subject.counts))
            return false;
    for (int row = 0; row < m_pGrid->GetRowCount(); ++row) {
        CDoubleLessons::SSubject subject;
        subject.name = m_pGrid->GetCellText(row, 0);
        const auto listed = [&](const CDoubleLessons::SSubject& s) { return s.name == subject.name; };
        if (std::any_of(content.subjects.begin(), content.subjects.end(), listed))
            continue;
        if (!TakeRow(row, subject.counts))
            return false;
        if (std::any_of(subject.counts.begin(), subject.counts.end(), [](int n) { return n > 0; }))
            content.subjects.push_back(std::move(subject));
    }
    content.breaks.clear();
    for (int period : kBreakPeriods)
        if (BreakBox(period)->isChecked())
            content.breaks.push_back(period);
    if (!WriteLocked([&] { return CDoubleLessons::Write(Dialog(), content); }))
        return false;
    // What the next reading will give: the file's lines, numbered afresh.
    if (!Read())
        m_Content = content;
    ShowContent();
    return true;
}

void CLtys::Discard()
{
    DiscardAndReread(HasUnsavedEdits(), [this] { return Read(); }, [this] { ShowContent(); });
}

QString CLtys::ContentSnapshot() const
{
    QString snapshot = m_pGrid->Snapshot() + u'\n' + m_pLevel->text();
    for (const QCheckBox* box : m_pBreaks)
        snapshot += box->isChecked() ? u'1' : u'0';
    return snapshot;
}
