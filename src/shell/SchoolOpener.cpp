#include "SchoolOpener.h"

#include "FolderField.h"
#include "NewSchoolDialog.h"

#include "foundation/SchoolLock.h"
#include "foundation/UserDialog.h"
#include "timetable/Course.h"
#include "timetable/SchoolFolder.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

std::string Local(const QString& text)
{
    return text.toStdString();
}

QString Shown(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

// A folder with the suggested one filled in, that may not exist yet.
QString AskFolderByForm(QWidget* parent, const QString& title, const QString& suggested)
{
    QDialog form(parent);
    form.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("文件夹:"), &form));
    auto* field = new CFolderField(&form);
    field->SetFolder(suggested);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    form.resize(520, form.sizeHint().height());
    if (form.exec() != QDialog::Accepted)
        return {};
    return field->Folder();
}

} // namespace

SSchoolChoices SSchoolChoices::Dialogs()
{
    SSchoolChoices choices;
    choices.pickFolder = [](QWidget* parent, const QString& title, const QString& suggested) {
        // An existing school is picked among existing folders; a place for
        // a copy may be a folder still to be made.
        if (QFileInfo(suggested).isDir() || suggested.isEmpty())
            return QFileDialog::getExistingDirectory(parent, title, suggested);
        return AskFolderByForm(parent, title, suggested);
    };
    choices.newSchool = [](QWidget* parent, QString& folder, SClassCounts& classes) {
        CNewSchoolDialog form(parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        folder = form.Folder();
        classes = form.Classes();
        return true;
    };
    return choices;
}

CSchoolOpener::CSchoolOpener(IUserDialog& dialog, SSchoolChoices choices)
    : m_dialog(dialog)
    , m_choices(std::move(choices))
{
}

QString CSchoolOpener::Ready(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    if (!QFileInfo(folder).isDir()) {
        m_dialog.Report(Local(QStringLiteral("找不到学校文件夹(%1)").arg(Shown(folder))));
        return {};
    }
    // The folder above a school's "database" folder (the layout of the
    // program's own data folder) stands for that folder.
    const QString inner = QDir(folder).filePath(QStringLiteral("database"));
    if (!CSchoolFolder::HoldsAnyFile(Local(folder)) && CSchoolFolder::HoldsAnyFile(Local(inner)))
        return Ready(inner);
    // A write a kill interrupted is finished or undone before the files
    // are counted and read.
    CSchoolLock::Tidy(Local(folder));
    const std::vector<std::string> missing = CSchoolFolder::MissingFiles(Local(folder));
    if (missing.empty())
        return CSchoolFolder::CreateEmptyTimetable(m_dialog, Local(folder)) ? folder : QString();
    QString text = QStringLiteral("学校文件夹(%1)中缺少下列数据文件:").arg(Shown(folder));
    for (const std::string& name : missing)
        text += QStringLiteral("\n    ") + QString::fromStdString(name);
    // A file missing among the school's others is a loss, not a new school:
    // made empty it would stand for what the clerk had, and the next run
    // would place nothing of it. No is offered first.
    const bool hasTimetable =
        QFileInfo::exists(QDir(folder).filePath(QString::fromUtf8(CCourse::kFileName)));
    const bool lost = CSchoolFolder::HoldsAnyFile(Local(folder)) || hasTimetable;
    if (!lost) {
        text += QStringLiteral("\n是否新建这些文件? 新建的文件是空的, 可以在\"数据维护\"中填写");
        if (!m_dialog.AskYesNo(Local(text)))
            return {};
    } else {
        text += hasTimetable
            ? QStringLiteral("\n这所学校的其他数据文件和课程表都在, 缺少的文件可能被误删或移走了,"
                             " 最好先把它找回来再打开。")
            : QStringLiteral("\n这所学校的其他数据文件都在, 缺少的文件可能被误删或移走了,"
                             " 最好先把它找回来再打开。");
        text += QStringLiteral("\n新建的文件是空的:");
        for (const std::string& name : missing)
            text += QStringLiteral("\n    %1: %2").arg(QString::fromStdString(name),
                                                    QString::fromStdString(
                                                        CSchoolFolder::EmptyContentNote(name)));
        text += QStringLiteral("\n是否新建这些文件? 选\"否\"不打开这所学校, 文件都保持不变");
        if (!m_dialog.AskYesNoDefaultNo(Local(text)))
            return {};
    }
    if (!CSchoolFolder::CreateEmptyFiles(m_dialog, Local(folder), missing)
        || !CSchoolFolder::CreateEmptyTimetable(m_dialog, Local(folder)))
        return {};
    return folder;
}

QString CSchoolOpener::AskOpen(QWidget* parent, const QString& start)
{
    const QString folder =
        m_choices.pickFolder(parent, QStringLiteral("打开学校: 选择存放数据文件的文件夹"),
                             start.isEmpty() ? QDir::homePath() : start);
    return Ready(folder);
}

QString CSchoolOpener::AskNew(QWidget* parent)
{
    QString folder;
    SClassCounts classes;
    if (!m_choices.newSchool(parent, folder, classes) || folder.isEmpty())
        return {};
    // A school's data is never written over: the clerk opens it instead.
    if (CSchoolFolder::HoldsAnyFile(Local(folder))) {
        m_dialog.Report(Local(
            QStringLiteral("文件夹(%1)中已有学校的数据文件, 新学校没有建立; 请另选一个文件夹, "
                           "或用\"打开学校…\"打开它")
                .arg(Shown(folder))));
        return {};
    }
    if (!CSchoolFolder::CreateSchool(m_dialog, Local(folder), classes))
        return {};
    return Ready(folder);
}

QString CSchoolOpener::AskExample(QWidget* parent)
{
    const QString example = ExampleFolder();
    if (example.isEmpty()) {
        m_dialog.Report("找不到随程序安装的示例学校");
        return {};
    }
    const QString folder = m_choices.pickFolder(
        parent, QStringLiteral("打开示例学校: 选择把示例学校复制到哪个文件夹"),
        SuggestedExampleFolder());
    if (folder.isEmpty())
        return {};
    if (CSchoolFolder::HoldsAnyFile(Local(folder))) {
        // An earlier copy, or another school: opened as it is, never replaced.
        if (!m_dialog.AskYesNo(Local(
                QStringLiteral("文件夹(%1)中已有学校的数据文件, 示例学校没有复制。是否打开这个文件夹中的学校?")
                    .arg(Shown(folder)))))
            return {};
        return Ready(folder);
    }
    if (!CSchoolFolder::CopySchool(m_dialog, Local(example), Local(folder)))
        return {};
    return Ready(folder);
}

QString CSchoolOpener::ExampleFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    QStringList candidates {program + QStringLiteral("/../share/wug/examples/school/database")};
#ifdef WUG_SOURCE_EXAMPLES_DIR
    candidates.append(QStringLiteral(WUG_SOURCE_EXAMPLES_DIR "/school/database"));
#endif
    for (const QString& candidate : candidates)
        if (CSchoolFolder::MissingFiles(Local(candidate)).empty())
            return QDir::cleanPath(candidate);
    return {};
}

QString CSchoolOpener::SuggestedExampleFolder()
{
    return QDir::homePath() + QStringLiteral("/课程表/示例学校");
}
