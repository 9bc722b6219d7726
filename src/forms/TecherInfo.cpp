#include "TecherInfo.h"

#include "EnterRouter.h"
#include "FormText.h"
#include "ReportList.h"
#include "TaggedListFile.h"

#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/Messages.h"
#include "foundation/TextRules.h"
#include "schooldata/Techer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

using form_text::Q;
using form_text::Utf8;

const QString CTecherInfo::kAddMode = QStringLiteral("添\n加");
const QString CTecherInfo::kModifyMode = QStringLiteral("修\n改");

CTecherInfo::CTecherInfo(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
    , m_Path(CDataFolder::PathOf(CTecher::kFileName))
{
    CEnterRouter::EnterToDialog = true;
    setWindowTitle(QStringLiteral("教师档案维护"));

    m_pList = new CReportList(this);
    m_pList->setObjectName(QString::number(kListId));
    m_pList->AddColumn(QStringLiteral("编号"), 50);
    m_pList->AddColumn(QStringLiteral("姓名"), 110);
    m_pList->AddColumn(QStringLiteral("出生年份"), 70);
    m_pList->AddColumn(QStringLiteral("性别"), 50);
    m_pList->header()->setSectionsClickable(true);
    connect(m_pList->header(), &QHeaderView::sectionClicked, this, &CTecherInfo::SortByColumn);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyRow(); });

    BuildInputArea();

    QPushButton* add = AddButton(QStringLiteral("添加"), 1007);
    QPushButton* remove = AddButton(QStringLiteral("删除"), 1008);
    QPushButton* store = AddButton(QStringLiteral("存储"), 1010);
    QPushButton* discard = AddButton(QStringLiteral("放弃"), 1009);
    QPushButton* exit = AddButton(QStringLiteral("退出"), 2);
    connect(add, &QPushButton::clicked, this, &CTecherInfo::StartAdding);
    connect(remove, &QPushButton::clicked, this, &CTecherInfo::DeleteSelected);
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CTecherInfo::Discard);
    connect(exit, &QPushButton::clicked, this, &CTecherInfo::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, remove, store, discard, exit})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_pList, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_pInputArea);
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    resize(420, 360);

    if (!Load())
        CloseForm();
    m_pList->FitWidthToColumns();
    MarkSaved();
}

CTecherInfo::~CTecherInfo()
{
    CEnterRouter::EnterToDialog = false;
}

void CTecherInfo::BuildInputArea()
{
    m_pInputArea = new QWidget(this);
    m_pNumber = new QLineEdit(m_pInputArea);
    m_pNumber->setObjectName(QString::number(kNumberId));
    m_pName = new QLineEdit(m_pInputArea);
    m_pName->setObjectName(QString::number(kNameId));
    m_pNumber->setMaxLength(CTecher::kMaxIdChars);
    m_pName->setMaxLength(CTecher::kMaxNameChars);
    m_pYear = new QLineEdit(QStringLiteral("0"), m_pInputArea);
    m_pYear->setObjectName(QString::number(kYearId));
    m_pSex = new QComboBox(m_pInputArea);
    m_pSex->setObjectName(QString::number(kSexId));
    m_pSex->setEditable(true);
    m_pSex->setInsertPolicy(QComboBox::NoInsert);
    m_pSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    m_pSex->setCurrentIndex(-1);
    m_pSex->setEditText(QString());
    m_pMode = new QLabel(m_pInputArea);
    m_pMode->setObjectName(QString::number(kModeId));
    QPushButton* confirm = AddButton(QStringLiteral("确定"), 1047);
    confirm->setParent(m_pInputArea);

    connect(m_pNumber, &QLineEdit::textChanged, this,
            [this](const QString& text) { FieldChanged(0, text); });
    connect(m_pName, &QLineEdit::textChanged, this,
            [this](const QString& text) { FieldChanged(1, text); });
    connect(m_pYear, &QLineEdit::textChanged, this, [this] {
        CheckNumberField(m_pYear, -999999, 999999, true);
        FieldChanged(2, m_pYear->text());
    });
    connect(m_pSex, &QComboBox::activated, this,
            [this](int index) { FieldChanged(3, m_pSex->itemText(index)); });
    connect(confirm, &QPushButton::clicked, this, [this] { AddTeacher(); });

    auto* grid = new QGridLayout(m_pInputArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_pMode, 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("编号"), m_pInputArea), 0, 1);
    grid->addWidget(m_pNumber, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("姓名"), m_pInputArea), 0, 3);
    grid->addWidget(m_pName, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("出生年份"), m_pInputArea), 1, 1);
    grid->addWidget(m_pYear, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("性别"), m_pInputArea), 1, 3);
    grid->addWidget(m_pSex, 1, 4);
    grid->addWidget(confirm, 2, 4);
    setTabOrder(m_pNumber, m_pName);
    setTabOrder(m_pName, m_pYear);
    setTabOrder(m_pYear, m_pSex);
    m_pInputArea->hide();
}

bool CTecherInfo::IsModifyMode() const
{
    return m_pMode->text() == kModifyMode;
}

bool CTecherInfo::IsInputAreaShown() const
{
    return !m_pInputArea->isHidden();
}

void CTecherInfo::FieldChanged(int column, const QString& text)
{
    if (!m_bFilling && IsModifyMode())
        m_pList->SetText(m_nCurrentRow, column, text);
}

void CTecherInfo::StartAdding()
{
    if (IsModifyMode()) {
        // The fields still show the modified row: a new teacher starts
        // from empty fields, and the row keeps what it has.
        m_bFilling = true;
        m_pNumber->clear();
        m_pName->clear();
        m_pYear->setText(QStringLiteral("0"));
        m_pSex->setCurrentIndex(-1);
        m_pSex->setEditText(QString());
        m_bFilling = false;
    }
    m_pInputArea->show();
    m_pMode->setText(kAddMode);
    m_pNumber->setFocus();
}

void CTecherInfo::ModifyRow()
{
    const int row = m_pList->FirstSelectedRow();
    if (row < 0)
        return;
    m_nCurrentRow = row;
    m_bFilling = true;
    m_pNumber->setText(m_pList->Text(row, 0));
    m_pName->setText(m_pList->Text(row, 1));
    m_pYear->setText(QString::number(wug::Atoi(Utf8(m_pList->Text(row, 2)))));
    const QString sex = m_pList->Text(row, 3);
    m_pSex->setCurrentIndex(m_pSex->findText(sex, Qt::MatchExactly));
    m_pSex->setEditText(sex);
    m_bFilling = false;
    m_pMode->setText(kModifyMode);
    m_pInputArea->show();
    m_pNumber->setFocus();
}

bool CTecherInfo::AddTeacher()
{
    if (IsModifyMode()) {
        Report("现在是修改状态不能添加,请按添加键");
        return false;
    }
    int year = 0;
    if (!TakeInt(m_pYear, year))
        return false;
    const QString number = m_pNumber->text();
    const QString key = number.trimmed();
    for (int row = 0; row < m_pList->RowCount(); ++row)
        if (m_pList->Text(row, 0).trimmed() == key) {
            Report("教师编号重复");
            m_pList->ScrollToRow(row);
            return false;
        }
    const int row = m_pList->AppendRow(
        {number, m_pName->text(), QString::number(year), m_pSex->currentText()});
    m_pList->ScrollToRow(row);
    m_pName->clear();
    m_pNumber->setFocus();
    m_pNumber->selectAll();
    return true;
}

void CTecherInfo::DeleteSelected()
{
    // The modified teacher keeps his row when rows before it go; when he
    // goes himself, later changes have no row to go to.
    if (m_nCurrentRow >= 0) {
        int before = 0;
        for (int row = 0; row < m_nCurrentRow && row < m_pList->RowCount(); ++row)
            before += m_pList->topLevelItem(row)->isSelected() ? 1 : 0;
        const QTreeWidgetItem* current = m_pList->topLevelItem(m_nCurrentRow);
        m_nCurrentRow = current && current->isSelected() ? -1 : m_nCurrentRow - before;
    }
    m_pList->RemoveSelectedRows();
}

void CTecherInfo::SortByColumn(int column)
{
    if (column < 0 || column > 3)
        column = 0;
    QList<QStringList> rows;
    std::vector<std::string> keys;
    std::vector<int> order;
    for (int row = 0; row < m_pList->RowCount(); ++row) {
        rows << m_pList->Row(row);
        keys.push_back(CGbkCodec::GbkForm(Utf8(rows.back()[column])));
        order.push_back(row);
    }
    // GBK byte order, each byte unsigned.
    const bool descending = s_bSortDescending;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? keys[static_cast<std::size_t>(b)] < keys[static_cast<std::size_t>(a)]
                          : keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    QList<QStringList> sorted;
    int current = -1;
    for (const int row : order) {
        // The modified teacher is followed to his new place.
        if (row == m_nCurrentRow)
            current = static_cast<int>(sorted.size());
        sorted << rows[row];
    }
    m_pList->SetRows(sorted);
    m_nCurrentRow = current;
    s_bSortDescending = !s_bSortDescending;
}

namespace {

// The list's file, read and written by the form.
const CTaggedListFile& TeacherListFile()
{
    static const CTaggedListFile file(CTecher::kFile, CTecherInfo::kFormLineLimit);
    return file;
}

} // namespace

bool CTecherInfo::Load()
{
    // A line that is not GBK is shown as far as it can be read, so that the
    // clerk can mend it here; the tables still refuse the file until then.
    std::vector<CTaggedListFile::SMarkedLine> marked;
    if (!TeacherListFile().Read(Dialog(), m_Path, *m_pList, &marked))
        return false;
    if (marked.empty())
        return true;
    std::vector<int> lines;
    m_pList->clearSelection();
    for (const auto& line : marked) {
        lines.push_back(line.line);
        if (line.row >= 0)
            m_pList->topLevelItem(line.row)->setSelected(true);
    }
    if (marked.front().row >= 0)
        m_pList->ScrollToRow(marked.front().row);
    Report(wug::msg::MarkedLines(m_Path, lines));
    return true;
}

bool CTecherInfo::Store()
{
    if (!WriteLocked([&] { return TeacherListFile().Write(Dialog(), m_Path, *m_pList); }))
        return false;
    MarkSaved();
    return true;
}

void CTecherInfo::Discard()
{
    if (!Load()) {
        CloseForm();
        return;
    }
    MarkSaved();
}

bool CTecherInfo::event(QEvent* event)
{
    if (event->type() != CEnterFieldEvent::kType)
        return CMaintenanceForm::event(event);
    QWidget* field = static_cast<CEnterFieldEvent*>(event)->Field();
    if (field == m_pNumber)
        m_pName->setFocus();
    else if (field == m_pName)
        m_pYear->setFocus();
    else if (field == m_pYear)
        m_pSex->setFocus();
    else if (field == m_pSex) {
        AddTeacher();
        m_pNumber->setFocus();
    }
    return true;
}

QString CTecherInfo::ContentSnapshot() const
{
    return m_pList->Snapshot();
}
