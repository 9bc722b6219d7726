#include "Qtys.h"

#include "EnterRouter.h"

#include "constraints/OtherLimitFile.h"
#include "constraints/Other_Limit.h"
#include "foundation/DataFolder.h"
#include "foundation/TextFileWriter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace {

struct SCheck {
    CQtys::EField field;
    int minimum;
    int maximum;
};

// The order in which the fields are taken over, with what each accepts.
constexpr SCheck kChecks[] = {
    {CQtys::kFemaleLessonLimit, 0, 100}, {CQtys::kPESchoolMax, 0, 100},
    {CQtys::kPELevel, -1, 10},           {CQtys::kPEGradeMax, INT_MIN, INT_MAX},
    {CQtys::kAgeLevel, -1, 10},          {CQtys::kMusicSchoolMax, 0, 100},
    {CQtys::kMusicLevel, -1, 10},        {CQtys::kFemaleAge, 15, 100},
    {CQtys::kMaleAge, 15, 100},          {CQtys::kMaleLessonLimit, 0, 100},
};

} // namespace

CQtys::CQtys(IUserDialog& dialog, QWidget* parent)
    : CMaintenanceForm(dialog, parent)
    , m_Path(CDataFolder::PathOf(COther_Limit::kFileName))
{
    CEnterRouter::EnterAsTab = true;
    setWindowTitle(QStringLiteral("其他约束"));
    for (int i = 0; i < kFieldCount; ++i) {
        m_pEdits[static_cast<std::size_t>(i)] = new QLineEdit(this);
        m_pEdits[static_cast<std::size_t>(i)]->setObjectName(QString::number(kFieldIds[i]));
        m_pEdits[static_cast<std::size_t>(i)]->setMaximumWidth(50);
    }
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    // One sentence of a group: labels with the fields in their gaps.
    const auto sentence = [](QGridLayout* grid, int row, std::initializer_list<QWidget*> parts) {
        int column = 0;
        for (QWidget* part : parts)
            grid->addWidget(part, row, column++);
        grid->setColumnStretch(6, 1);
    };

    auto* age = new QGroupBox(QStringLiteral("年龄"), this);
    auto* ageGrid = new QGridLayout(age);
    sentence(ageGrid, 0, {label("女大于"), Field(kFemaleAge), label("岁，不能连排"),
                          Field(kFemaleLessonLimit), label("节课")});
    sentence(ageGrid, 1, {label("男大于"), Field(kMaleAge), label("岁，不能连排"),
                          Field(kMaleLessonLimit), label("节课")});
    sentence(ageGrid, 2, {label("约束级别"), Field(kAgeLevel)});

    auto* pe = new QGroupBox(QStringLiteral("体育课"), this);
    auto* peGrid = new QGridLayout(pe);
    sentence(peGrid, 0, {label("全学校最多允许"), Field(kPESchoolMax), label("个班同时上课")});
    sentence(peGrid, 1, {label("一个年级最多允许"), Field(kPEGradeMax), label("个班同时上课")});
    sentence(peGrid, 2, {label("约束级别"), Field(kPELevel)});

    auto* music = new QGroupBox(QStringLiteral("音乐课"), this);
    auto* musicGrid = new QGridLayout(music);
    sentence(musicGrid, 0, {label("全学校最多允许"), Field(kMusicSchoolMax), label("个班同时上课")});
    sentence(musicGrid, 1, {label("约束级别"), Field(kMusicLevel)});

    QPushButton* store = AddButton(QStringLiteral("存储"), 1010);
    QPushButton* discard = AddButton(QStringLiteral("放弃"), 1009);
    QPushButton* exit = AddButton(QStringLiteral("退出"), 1044);
    connect(store, &QPushButton::clicked, this, [this] { Store(); });
    connect(discard, &QPushButton::clicked, this, &CQtys::Discard);
    connect(exit, &QPushButton::clicked, this, &CQtys::reject);

    // Tab (and so Enter) walks the fields as they stand on the screen.
    const EField screenOrder[] = {kFemaleAge, kFemaleLessonLimit, kMaleAge, kMaleLessonLimit,
                                  kAgeLevel, kPESchoolMax, kPEGradeMax, kPELevel,
                                  kMusicSchoolMax, kMusicLevel};
    QWidget* previous = nullptr;
    for (EField field : screenOrder) {
        if (previous)
            setTabOrder(previous, Field(field));
        previous = Field(field);
    }
    for (QWidget* button : {store, discard, exit}) {
        setTabOrder(previous, button);
        previous = button;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(store);
    buttons->addWidget(discard);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(age);
    layout->addWidget(pe);
    layout->addWidget(music);
    layout->addLayout(buttons);

    if (!Read())
        CloseForm();
    MarkSaved();
}

CQtys::~CQtys()
{
    CEnterRouter::EnterAsTab = false;
}

bool CQtys::Read()
{
    // Values the file does not give keep what the fields last held.
    const auto outcome =
        COtherLimitFile::Read(Dialog(), m_Path, CGridFileReader::EOnDamage::Ask, m_Values);
    if (outcome != CGridFileReader::EOutcome::Completed
        && outcome != CGridFileReader::EOutcome::Ignored)
        return false;
    ShowFields();
    return true;
}

void CQtys::ShowFields()
{
    for (std::size_t i = 0; i < m_Values.size(); ++i)
        m_pEdits[i]->setText(QString::number(m_Values[i]));
}

bool CQtys::TakeFields()
{
    std::array<int, kFieldCount> values = m_Values;
    for (const SCheck& check : kChecks)
        if (!TakeInt(Field(check.field), check.minimum, check.maximum,
                     values[static_cast<std::size_t>(check.field)]))
            return false;
    m_Values = values;
    return true;
}

bool CQtys::Store()
{
    if (!TakeFields())
        return false;
    if (!WriteLocked(
            [&] { return CTextFileWriter::Write(Dialog(), m_Path, COtherLimitFile::Format(m_Values)); }))
        return false;
    MarkSaved();
    return true;
}

void CQtys::Discard()
{
    if (!Read()) {
        CloseForm();
        return;
    }
    MarkSaved();
}

QString CQtys::ContentSnapshot() const
{
    QStringList texts;
    for (const QLineEdit* edit : m_pEdits)
        texts << edit->text();
    return texts.join(u'\n');
}
