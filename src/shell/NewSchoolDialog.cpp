#include "NewSchoolDialog.h"

#include "FolderField.h"

#include "foundation/Vocabulary.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The usual classes of a school, for a start.
constexpr int kSuggestedCount = 4;
constexpr int kMaxCount = 20;

// The class numbers of a liberal-arts list: "3,4" or "" (none); false for
// anything else.
bool ClassNumbers(const QString& text, std::vector<int>& numbers)
{
    numbers.clear();
    const QString list = text.trimmed();
    if (list.isEmpty())
        return true;
    for (const QString& part : list.split(QLatin1Char(','))) {
        bool number = false;
        const int value = part.trimmed().toInt(&number);
        if (!number)
            return false;
        numbers.push_back(value);
    }
    return true;
}

} // namespace

CNewSchoolDialog::CNewSchoolDialog(QWidget* parent)
    : QDialog(parent)
    , m_pFolder(new CFolderField(this))
{
    setWindowTitle(QStringLiteral("新建学校"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新学校的数据文件存放在这个文件夹中(没有时新建):"), this));
    m_pFolder->SetFolder(SuggestedFolder());
    layout->addWidget(m_pFolder);

    auto* form = new QFormLayout;
    const std::vector<std::string> grades = wug::SplitList(wug::GradeList);
    for (std::size_t g = 0; g < m_pCounts.size(); ++g) {
        auto* count = new QSpinBox(this);
        count->setRange(0, kMaxCount);
        count->setValue(kSuggestedCount);
        count->setSuffix(QStringLiteral(" 个班"));
        m_pCounts[g] = count;
        form->addRow(QString::fromStdString(grades[g]) + QStringLiteral("班数:"), count);
    }
    const auto liberal = [this](const QString& text) {
        auto* field = new QLineEdit(text, this);
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9,]*")), field));
        field->setPlaceholderText(QStringLiteral("班号, 用逗号分开, 如 3,4"));
        return field;
    };
    m_pLiberal5 = liberal(QStringLiteral("4"));
    m_pLiberal6 = liberal(QStringLiteral("4"));
    form->addRow(QStringLiteral("高二文科班:"), m_pLiberal5);
    form->addRow(QStringLiteral("高三文科班:"), m_pLiberal6);
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        QStringLiteral("每周课时按初中、高中常见的安排预先填好, 以后可以在\"数据维护\"中修改;\n"
                       "教师和任课情况可以在\"数据维护\"中填写, 或用\"从Excel导入…\"读入。"),
        this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("新建"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, sizeHint().height());
}

QString CNewSchoolDialog::Folder() const
{
    return m_pFolder->Folder();
}

SClassCounts CNewSchoolDialog::Classes() const
{
    SClassCounts classes;
    for (std::size_t g = 0; g < m_pCounts.size(); ++g) {
        classes.counts[g] = m_pCounts[g]->value();
        classes.texts[g] = std::to_string(classes.counts[g]);
    }
    // The lists as the class count form writes them: numbers and commas.
    const auto list = [](const QLineEdit* field) {
        QString text = field->text();
        text.remove(QLatin1Char(' '));
        return text.toStdString();
    };
    classes.liberalArts5 = list(m_pLiberal5);
    classes.liberalArts6 = list(m_pLiberal6);
    return classes;
}

QString CNewSchoolDialog::Problem() const
{
    if (Folder().isEmpty())
        return QStringLiteral("请填写新学校的文件夹");
    for (const int grade : {5, 6}) {
        std::vector<int> numbers;
        const int count = CountField(grade)->value();
        const QString name = grade == 5 ? QStringLiteral("高二") : QStringLiteral("高三");
        if (!ClassNumbers(LiberalArtsField(grade)->text(), numbers))
            return QStringLiteral("%1文科班请写班号, 用逗号分开, 如 3,4").arg(name);
        for (const int number : numbers)
            if (number < 1 || number > count)
                return QStringLiteral("%1只有%2个班, 没有%3班").arg(name).arg(count).arg(number);
    }
    return {};
}

void CNewSchoolDialog::accept()
{
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("提示"), problem);
        return;
    }
    QDialog::accept();
}

QString CNewSchoolDialog::SuggestedFolder()
{
    return QDir::homePath() + QStringLiteral("/课程表/新学校");
}
