#include "FolderField.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

CFolderField::CFolderField(QWidget* parent)
    : QWidget(parent)
    , m_pEdit(new QLineEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览…"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit, 1);
    layout->addWidget(m_pBrowse);
    connect(m_pBrowse, &QPushButton::clicked, this, &CFolderField::Browse);
}

QString CFolderField::Folder() const
{
    const QString typed = m_pEdit->text().trimmed();
    if (typed.isEmpty())
        return {};
    // "~" as a shell writes it.
    if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/")))
        return QDir::cleanPath(QDir::homePath() + typed.mid(1));
    return QDir::cleanPath(QDir(typed).absolutePath());
}

void CFolderField::SetFolder(const QString& folder)
{
    m_pEdit->setText(QDir::toNativeSeparators(folder));
}

void CFolderField::Browse()
{
    // The picker starts at the nearest folder that exists; the folder
    // picked there may get a new one typed below it.
    QString start = Folder();
    while (!start.isEmpty() && !QFileInfo(start).isDir() && start != QDir::rootPath())
        start = QFileInfo(start).absolutePath();
    const QString picked = QFileDialog::getExistingDirectory(this, QStringLiteral("选择文件夹"), start);
    if (!picked.isEmpty())
        SetFolder(picked);
}
