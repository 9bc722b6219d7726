#include "HelpManual.h"

#include "HelpWindow.h"

#include "foundation/UserDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

QStringList UsualFolders()
{
    QStringList folders {QCoreApplication::applicationDirPath()
                         + QStringLiteral("/../share/wug/manual")};
#ifdef WUG_SOURCE_MANUAL_DIR
    folders.append(QStringLiteral(WUG_SOURCE_MANUAL_DIR));
#endif
    return folders;
}

} // namespace

CHelpManual::CHelpManual()
    : m_folders(UsualFolders())
{
}

CHelpManual::CHelpManual(QStringList folders)
    : m_folders(std::move(folders))
{
}

QString CHelpManual::IndexPath() const
{
    for (const QString& folder : m_folders) {
        const QFileInfo index(QDir(folder).filePath(QString::fromLatin1(kIndexName)));
        if (index.isFile() && index.isReadable())
            return QDir::cleanPath(index.absoluteFilePath());
    }
    return {};
}

bool CHelpManual::Open(IUserDialog& dialog, const Opener& opener) const
{
    const QString index = IndexPath();
    if (index.isEmpty()) {
        QStringList places;
        for (const QString& folder : m_folders)
            places << QDir::toNativeSeparators(QDir::cleanPath(folder));
        dialog.Report(QStringLiteral("找不到使用说明(%1), 找过: %2\r\n"
                                     "使用说明随安装包一起安装, 请重新安装wug")
                          .arg(QString::fromLatin1(kIndexName), places.join(QStringLiteral("; ")))
                          .toStdString());
        return false;
    }
    const QUrl page = QUrl::fromLocalFile(index);
    // Without a browser the program's own help window shows the manual.
    const bool opened = opener ? opener(page)
                               : QDesktopServices::openUrl(page) || CHelpWindow::Show(page);
    if (!opened)
        dialog.Report(QStringLiteral("不能用浏览器打开使用说明(%1)\r\n"
                                     "请在文件管理器或浏览器中直接打开这个文件")
                          .arg(QDir::toNativeSeparators(index))
                          .toStdString());
    return opened;
}
