#include "techerKc.h"

#include "EnterRouter.h"
#include "FormText.h"
#include "ReportList.h"
#include "TaggedListFile.h"
#include "TecherInfo.h"

#include "foundation/DataFolder.h"
#include "foundation/TextRules.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using form_text::Q;
using form_text::Utf8;

namespace {

// A drop-down box whose text can be typed, empty at first.
QComboBox* NewChoiceBox(QWidget* parent, int id)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(id));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void ClearText(QComboBox* box)
{
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Shows a text in a box: its entry when one matches exactly, else just the text.
void ShowText(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    box->setEditText(text);
}

} // namespace

CtecherKc::CtecherKc(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
    , m_pTeachers(std::make_unique<CTecher>(dialog))
    , m_pClasses(std::make_unique<CClass_Num>(dialog))
    , m_Path(CDataFolder::PathOf(CTecher_Course::kFileName))
{
    CEnterRouter::EnterToDialog = true;
    setWindowTitle(QStringLiteral("教师任课情况维护"));

    m_pList = new CReportList(this);
    m_pList->setObjectName(QString::number(kListId));
    m_pList->AddColumn(QStringLiteral("编号"), 50);
    m_pList->AddColumn(QStringLiteral("姓名"), 110);
    m_pList->AddColumn(QStringLiteral("年级"), 50);
    m_pList->AddColumn(QStringLiteral("班级"), 50);
    m_pList->AddColumn(QStringLiteral("科目"), 50);
    m_pList->AddColumn(QStringLiteral("课数"), 50);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyRow(); });

    BuildInputArea();

    QPushButton* add = AddButton(QStringLiteral("添加"), 1007);
    QPushButton* remove = AddButton(QStringLiteral("删除"), 1008);
    QPushButton* store = AddButton(QStringLiteral("存储"), 1010);
    QPushButton* discard = AddButton(QStringLiteral("放弃"), 1009);
    QPushButton* exit = AddButton(QStringLiteral("退出"), 3);
    connect(add, &QPushButton::clicked, this, &CtecherKc::StartAdding);
    connect(remove, &QPushButton::clicked, this, &CtecherKc::DeleteSelected);
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CtecherKc::Discard);
    connect(exit, &QPushButton::clicked, this, &CtecherKc::Exit);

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
    resize(480, 380);

    if (!Load())
        CloseForm();
    else
        FillChoices();
    m_pList->FitWidthToColumns();
    MarkSaved();
}

CtecherKc::~CtecherKc()
{
    CEnterRouter::EnterToDialog = false;
}

void CtecherKc::BuildInputArea()
{
    m_pInputArea = new QWidget(this);
    m_pNumber = NewChoiceBox(m_pInputArea, kNumberId);
    m_pName = NewChoiceBox(m_pInputArea, kNameId);
    m_pGrade = NewChoiceBox(m_pInputArea, kGradeId);
    m_pClass = NewChoiceBox(m_pInputArea, kClassId);
    m_pSubject = NewChoiceBox(m_pInputArea, kSubjectId);
    m_pNumber->lineEdit()->setMaxLength(CTecher::kMaxIdChars);
    m_pName->lineEdit()->setMaxLength(CTecher::kMaxNameChars);
    m_pLessons = new QLineEdit(QStringLiteral("0"), m_pInputArea);
    m_pLessons->setObjectName(QString::number(kLessonsId));
    m_pMode = new QLabel(m_pInputArea);
    m_pMode->setObjectName(QString::number(kModeId));
    QPushButton* confirm = AddButton(QStringLiteral("确定"), 1047);

    connect(m_pNumber, &QComboBox::activated, this, &CtecherKc::TeacherChosen);
    connect(m_pName, &QComboBox::activated, this, &CtecherKc::TeacherChosen);
    connect(m_pGrade, &QComboBox::activated, this, [this](int index) {
        const QString grade = m_pGrade->itemText(index);
        FillClasses(grade);
        FieldChanged(2, grade);
    });
    connect(m_pClass, &QComboBox::activated, this,
            [this](int index) { FieldChanged(3, m_pClass->itemText(index)); });
    connect(m_pSubject, &QComboBox::activated, this,
            [this](int index) { FieldChanged(4, m_pSubject->itemText(index)); });
    connect(m_pLessons, &QLineEdit::textChanged, this,
            [this](const QString& text) { FieldChanged(5, text); });
    connect(confirm, &QPushButton::clicked, this, [this] {
        if (AddAssignment())
            m_pNumber->setFocus();
    });

    auto* grid = new QGridLayout(m_pInputArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_pMode, 0, 0, 2, 1);
    const QList<QPair<QString, QWidget*>> fields = {
        {QStringLiteral("教师编号"), m_pNumber}, {QStringLiteral("教师姓名"), m_pName},
        {QStringLiteral("年级"), m_pGrade},      {QStringLiteral("班级"), m_pClass},
        {QStringLiteral("科目"), m_pSubject},    {QStringLiteral("课数"), m_pLessons}};
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields[i].first, m_pInputArea), i / 3, 1 + (i % 3) * 2);
        grid->addWidget(fields[i].second, i / 3, 2 + (i % 3) * 2);
        if (i > 0)
            setTabOrder(fields[i - 1].second, fields[i].second);
    }
    grid->addWidget(confirm, 2, 6);
    m_pInputArea->hide();
}

void CtecherKc::FillChoices()
{
    if (m_pTeachers->IsValid())
        for (int i = 0; i < m_pTeachers->GetCount(); ++i) {
            std::string id, name, sex;
            int year = 0;
            m_pTeachers->GetTeacherAt(i, id, name, year, sex);
            m_pNumber->addItem(Q(id));
            m_pName->addItem(Q(name));
        }
    ClearText(m_pNumber);
    ClearText(m_pName);

    const CCourse_Num lessons(Dialog());
    if (!lessons.IsValid()) {
        Report("课程表类初始化不成功");
        return;
    }
    for (int i = 0; i < lessons.GetSubjectCount(); ++i) {
        std::string subject;
        if (lessons.GetSubjectName(i, subject))
            m_pSubject->addItem(Q(subject));
    }
    for (int i = 0; i < m_pClasses->GetGradeCount(); ++i) {
        int grade = 0, count = 0;
        std::string name, list;
        if (m_pClasses->GetGradeAt(i, grade, name, count, list))
            m_pGrade->addItem(Q(name));
    }
    ClearText(m_pSubject);
    ClearText(m_pGrade);
}

void CtecherKc::FillClasses(const QString& gradeName)
{
    m_pClass->clear();
    int grade = 0;
    int count = 0;
    if (m_pClasses->FindGradeNo(Utf8(gradeName), grade) && m_pClasses->GetClassCount(grade, count))
        for (int classNo = 1; classNo <= count; ++classNo)
            m_pClass->addItem(QStringLiteral("%1班").arg(classNo));
    ClearText(m_pClass);
}

void CtecherKc::TeacherChosen(int index)
{
    // The number and the name of one teacher stand at the same position.
    if (index < m_pNumber->count())
        m_pNumber->setCurrentIndex(index);
    if (index < m_pName->count())
        m_pName->setCurrentIndex(index);
    FieldChanged(0, m_pNumber->currentText());
    FieldChanged(1, m_pName->currentText());
}

bool CtecherKc::IsModifyMode() const
{
    return m_pMode->text() == CTecherInfo::kModifyMode;
}

bool CtecherKc::IsInputAreaShown() const
{
    return !m_pInputArea->isHidden();
}

void CtecherKc::FieldChanged(int column, const QString& text)
{
    if (!m_bFilling && IsModifyMode())
        m_pList->SetText(m_nCurrentRow, column, text);
}

void CtecherKc::StartAdding()
{
    if (IsModifyMode()) {
        // The fields still show the modified row: a new assignment starts
        // from empty fields, and the row keeps what it has.
        m_bFilling = true;
        for (QComboBox* box : {m_pNumber, m_pName, m_pGrade, m_pSubject})
            ClearText(box);
        m_pClass->clear();
        ClearText(m_pClass);
        m_pLessons->setText(QStringLiteral("0"));
        m_bFilling = false;
    }
    m_pInputArea->show();
    m_pMode->setText(CTecherInfo::kAddMode);
    m_pNumber->setFocus();
}

void CtecherKc::ModifyRow()
{
    const int row = m_pList->FirstSelectedRow();
    if (row < 0)
        return;
    m_nCurrentRow = row;
    m_bFilling = true;
    ShowText(m_pNumber, m_pList->Text(row, 0));
    ShowText(m_pName, m_pList->Text(row, 1));
    ShowText(m_pGrade, m_pList->Text(row, 2));
    FillClasses(m_pList->Text(row, 2)); // the classes of the row's grade to choose from
    ShowText(m_pClass, m_pList->Text(row, 3));
    ShowText(m_pSubject, m_pList->Text(row, 4));
    m_pLessons->setText(QString::number(wug::Atoi(Utf8(m_pList->Text(row, 5)))));
    m_bFilling = false;
    m_pMode->setText(CTecherInfo::kModifyMode);
    m_pInputArea->show();
    m_pNumber->setFocus();
}

bool CtecherKc::AddAssignment()
{
    if (IsModifyMode()) {
        Report("现在是修改状态不能添加,请按添加键");
        return false;
    }
    int lessons = 0;
    if (!TakeInt(m_pLessons, lessons))
        return false;
    const int row = m_pList->AppendRow({m_pNumber->currentText(), m_pName->currentText(),
                                        m_pGrade->currentText(), m_pClass->currentText(),
                                        m_pSubject->currentText(), QString::number(lessons)});
    m_pList->ScrollToRow(row);
    return true;
}

void CtecherKc::DeleteSelected()
{
    m_pList->RemoveSelectedRows();
}

void CtecherKc::Exit()
{
    int lessons = 0;
    if (!TakeInt(m_pLessons, lessons))
        return;
    reject();
}

namespace {

// The list's file, read and written by the form.
const CTaggedListFile& AssignmentListFile()
{
    static const CTaggedListFile file(CTecher_Course::kFile, CtecherKc::kFormLineLimit);
    return file;
}

} // namespace

bool CtecherKc::Load()
{
    return AssignmentListFile().Read(Dialog(), m_Path, *m_pList);
}

bool CtecherKc::Store()
{
    if (!WriteLocked([&] { return AssignmentListFile().Write(Dialog(), m_Path, *m_pList); }))
        return false;
    MarkSaved();
    return true;
}

void CtecherKc::Discard()
{
    if (!Load()) {
        CloseForm();
        return;
    }
    MarkSaved();
}

bool CtecherKc::event(QEvent* event)
{
    if (event->type() != CEnterFieldEvent::kType)
        return CMaintenanceForm::event(event);
    QWidget* field = static_cast<CEnterFieldEvent*>(event)->Field();
    if (field == m_pNumber)
        m_pName->setFocus();
    else if (field == m_pName)
        m_pGrade->setFocus();
    else if (field == m_pGrade)
        m_pClass->setFocus();
    else if (field == m_pClass)
        m_pSubject->setFocus();
    else if (field == m_pSubject)
        m_pLessons->setFocus();
    else if (field == m_pLessons) {
        AddAssignment();
        m_pNumber->setFocus();
    }
    return true;
}

QString CtecherKc::ContentSnapshot() const
{
    return m_pList->Snapshot();
}
