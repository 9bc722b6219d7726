#include "Jshc.h"

#include "EnableEditListCtrl.h"
#include "FormText.h"

#include "foundation/Vocabulary.h"
#include "rules/ExclusiveTeachersRule.h"
#include "schooldata/Techer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

using form_text::Q;
using form_text::Utf8;

CJshc::CJshc(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
{
    setWindowTitle(QStringLiteral("教师互斥"));

    const CTecher teachers(dialog);
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int year = 0;
        if (!teachers.GetTeacherAt(i, id, name, year, sex) || id.empty()
            || std::find(m_TeacherIds.begin(), m_TeacherIds.end(), id) != m_TeacherIds.end())
            continue;
        m_TeacherIds.push_back(id);
        m_Captions.push_back(CExclusiveTeachersRule::Teacher(name, id));
    }

    m_pLevel = new QLineEdit(this);
    m_pLevel->setObjectName(QString::number(kLevelId));
    m_pLevel->setMaximumWidth(60);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("约束级别"), this));
    top->addWidget(m_pLevel);
    top->addStretch();

    auto pick = [&](int id) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::number(id));
        box->setEditable(false);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const std::string& caption : m_Captions)
            box->addItem(Q(caption));
        return box;
    };
    m_pFirst = pick(kFirstId);
    m_pSecond = pick(kSecondId);
    if (m_pSecond->count() > 1)
        m_pSecond->setCurrentIndex(1);
    m_pAdd = AddButton(QStringLiteral("添加"), kAddId);
    m_pRemove = AddButton(QStringLiteral("删除"), kRemoveId);
    connect(m_pAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { Remove(); });
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(m_pFirst);
    pickRow->addWidget(new QLabel(QStringLiteral("与"), this));
    pickRow->addWidget(m_pSecond);
    pickRow->addStretch();

    m_pList = new CEnableEditListCtrl(dialog, this);
    m_pList->setObjectName(QString::number(kListId));
    m_pList->SetEditingEnabled(false);
    m_pList->AddColumn(QStringLiteral("教师"), 140);
    m_pList->AddColumn(QStringLiteral("不与他同时上课的教师"), 180);

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(new QLabel(QStringLiteral("每行两位教师, 两人任何一节都不同时上课; 约束级别为1以上时排课遵守"), this));
    left->addLayout(pickRow);
    left->addWidget(m_pList, 1);

    const SCommandColumn buttons = AddStoreDiscardExit([this] { Store(); }, [this] { Discard(); });
    // 添加 and 删除 head the column of the form's commands.
    buttons.layout->insertWidget(0, m_pAdd);
    buttons.layout->insertWidget(1, m_pRemove);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons.layout);
    resize(560, 480);
    // Tab goes as the form reads: the level, the two picks, the list, then
    // the commands.
    QWidget* previous = m_pLevel;
    for (QWidget* next : std::initializer_list<QWidget*> {m_pFirst, m_pSecond, m_pList, m_pAdd, m_pRemove,
                                                          buttons.store, buttons.discard, buttons.exit}) {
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

std::string CJshc::Caption(const std::string& teacherId) const
{
    const auto at = std::find(m_TeacherIds.begin(), m_TeacherIds.end(), teacherId);
    return at == m_TeacherIds.end() ? CExclusiveTeachersRule::Teacher("", teacherId)
                                    : m_Captions[static_cast<std::size_t>(at - m_TeacherIds.begin())];
}

bool CJshc::Read()
{
    const CExclusiveTeachers table(Dialog(), [this](const std::string& id) {
        return std::find(m_TeacherIds.begin(), m_TeacherIds.end(), id) != m_TeacherIds.end();
    });
    if (!table.IsValid())
        return false;
    m_Content = table.IsPresent() ? table.Content() : CExclusiveTeachers::SContent {wug::kBindingLevel, {}};
    return true;
}

void CJshc::ShowPairs()
{
    while (m_pList->GetRowCount() > 0)
        m_pList->removeRow(m_pList->GetRowCount() - 1);
    for (const CExclusiveTeachers::SPair& pair : m_Pairs) {
        m_pList->AppendRow(Caption(pair.first));
        m_pList->SetCellText(m_pList->GetRowCount() - 1, 1, Caption(pair.second));
    }
    m_pList->viewport()->update();
}

void CJshc::ShowContent()
{
    m_Pairs = m_Content.pairs;
    ShowPairs();
    m_pLevel->setText(QString::number(m_Content.level));
    MarkSaved();
}

bool CJshc::Add()
{
    const int first = m_pFirst->currentIndex();
    const int second = m_pSecond->currentIndex();
    if (first < 0 || second < 0) {
        Report("教师档案里没有教师, 不能添加。");
        return false;
    }
    CExclusiveTeachers::SPair pair {m_TeacherIds[static_cast<std::size_t>(first)],
                                    m_TeacherIds[static_cast<std::size_t>(second)], 0};
    // The pairs above are numbered by their rows, as the refusal names them.
    std::vector<CExclusiveTeachers::SPair> before = m_Pairs;
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i].line = static_cast<int>(i) + 1;
    if (const std::string fault = CExclusiveTeachers::Fault(pair, before, {}); !fault.empty()) {
        for (const auto& other : before)
            if (other.SameTeachers(pair) && pair.first != pair.second) {
                Report(Caption(pair.first) + "与" + Caption(pair.second) + "已在第"
                       + std::to_string(other.line) + "行, 不能再添加。");
                return false;
            }
        Report(Caption(pair.first) + "不能与自己互斥, 请选两位不同的教师。");
        return false;
    }
    m_Pairs.push_back(std::move(pair));
    ShowPairs();
    m_pList->setCurrentCell(m_pList->GetRowCount() - 1, 0);
    return true;
}

bool CJshc::Remove()
{
    const int row = m_pList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_Pairs.size())) {
        Report("请先在列表中选择要删除的一行。");
        return false;
    }
    m_Pairs.erase(m_Pairs.begin() + row);
    ShowPairs();
    if (!m_Pairs.empty())
        m_pList->setCurrentCell(std::min(row, static_cast<int>(m_Pairs.size()) - 1), 0);
    return true;
}

bool CJshc::Store()
{
    CExclusiveTeachers::SContent content = m_Content;
    if (!TakeInt(m_pLevel, kMinLevel, kMaxLevel, content.level))
        return false;
    content.pairs = m_Pairs;
    if (!WriteLocked([&] { return CExclusiveTeachers::Write(Dialog(), content); }))
        return false;
    // What the next reading will give: the file's lines, numbered afresh.
    if (!Read())
        m_Content = content;
    ShowContent();
    return true;
}

void CJshc::Discard()
{
    DiscardAndReread(HasUnsavedEdits(), [this] { return Read(); }, [this] { ShowContent(); });
}

QString CJshc::ContentSnapshot() const
{
    QString snapshot = m_pLevel->text();
    for (const CExclusiveTeachers::SPair& pair : m_Pairs)
        snapshot += u'\n' + Q(pair.first) + u'\t' + Q(pair.second);
    return snapshot;
}
