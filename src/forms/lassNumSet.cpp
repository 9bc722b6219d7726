#include "lassNumSet.h"

#include "EnterRouter.h"
#include "FormText.h"

#include "foundation/DataFolder.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/ClassCountFile.h"
#include "schooldata/Class_Num.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using form_text::Q;
using form_text::Utf8;

ClassNumSet::ClassNumSet(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
    , m_Path(CDataFolder::PathOf(CClass_Num::kFileName))
{
    CEnterRouter::EnterToDialog = true;
    setWindowTitle(QStringLiteral("设置各年级班数"));

    auto* fields = new QGridLayout;
    const auto grades = wug::SplitList(wug::GradeList);
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(kCountIds[i]));
        fields->addWidget(new QLabel(Q(grades[static_cast<std::size_t>(i)]), this), i % 3,
                          (i / 3) * 2);
        fields->addWidget(edit, i % 3, (i / 3) * 2 + 1);
        m_pCounts[static_cast<std::size_t>(i)] = edit;
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { CheckNumberField(edit, 0, kTypedMax, true); });
    }
    m_pLiberal5 = new QLineEdit(this);
    m_pLiberal5->setObjectName(QString::number(kLiberal5Id));
    m_pLiberal6 = new QLineEdit(this);
    m_pLiberal6->setObjectName(QString::number(kLiberal6Id));
    fields->addWidget(new QLabel(QStringLiteral("高二文班号(,隔开)"), this), 3, 0, 1, 2);
    fields->addWidget(m_pLiberal5, 3, 2, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("高三文班号(,隔开)"), this), 4, 0, 1, 2);
    fields->addWidget(m_pLiberal6, 4, 2, 1, 2);
    for (QLineEdit* edit : {m_pLiberal5, m_pLiberal6})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { CheckLiberalArtsField(edit); });

    QPushButton* store = AddButton(QStringLiteral("存储"), 1);
    QPushButton* exit = AddButton(QStringLiteral("退出"), 2);
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(exit, &QPushButton::clicked, this, &ClassNumSet::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(store);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    if (!Load())
        CloseForm();
    MarkSaved();
}

ClassNumSet::~ClassNumSet()
{
    CEnterRouter::EnterToDialog = false;
}

void ClassNumSet::CheckLiberalArtsField(QLineEdit* field)
{
    std::string text = Utf8(field->text());
    // Every removal is a change of the field, checked again.
    while (!CPublicOperation::IsAllOf(text, ",1234567890")) {
        Report("请输入数字或\",\"");
        text = wug::DropLastChar(text);
    }
    const QString corrected = Q(text);
    if (corrected != field->text()) {
        const bool blocked = field->blockSignals(true);
        field->setText(corrected);
        field->blockSignals(blocked);
    }
}

bool ClassNumSet::Load()
{
    SClassCounts counts;
    const auto outcome =
        CClassCountFile::Read(Dialog(), m_Path, CClassCountFile::EEnd::ClosingTag, counts);
    if (!CTaggedFileReader::IsValidOutcome(outcome))
        return false;
    for (std::size_t i = 0; i < counts.counts.size(); ++i)
        m_pCounts[i]->setText(QString::number(counts.counts[i]));
    m_pLiberal5->setText(Q(counts.liberalArts5));
    m_pLiberal6->setText(Q(counts.liberalArts6));
    return true;
}

bool ClassNumSet::Store()
{
    SClassCounts counts;
    for (std::size_t i = 0; i < counts.counts.size(); ++i)
        if (!TakeInt(m_pCounts[i], 0, kStoredMax, counts.counts[i]))
            return false;
    counts.liberalArts5 = Utf8(m_pLiberal5->text());
    counts.liberalArts6 = Utf8(m_pLiberal6->text());
    // A failed save keeps the form open with what was typed.
    if (!WriteLocked(
            [&] { return CTextFileWriter::Write(Dialog(), m_Path, CClassCountFile::Format(counts)); }))
        return false;
    MarkSaved();
    return true;
}

QString ClassNumSet::ContentSnapshot() const
{
    QStringList texts;
    for (const QLineEdit* edit : m_pCounts)
        texts << edit->text();
    texts << m_pLiberal5->text() << m_pLiberal6->text();
    return texts.join(u'\n');
}
