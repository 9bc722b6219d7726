#include "ExportNames.h"

#include <QDir>
#include <QFileInfo>

namespace wug::exportnames {

namespace {

const QString kDataFolderName = QStringLiteral("database");

QString Clean(const QString& dataFolder)
{
    return QDir::cleanPath(QDir(dataFolder).absolutePath());
}

} // namespace

QString SchoolFolder(const QString& dataFolder)
{
    const QString data = Clean(dataFolder);
    const QFileInfo info(data);
    if (info.fileName().compare(kDataFolderName, Qt::CaseInsensitive) == 0 && !info.dir().isRoot())
        return info.dir().absolutePath();
    return data;
}

QString SchoolName(const QString& dataFolder)
{
    const QString name = QFileInfo(SchoolFolder(dataFolder)).fileName();
    return name.isEmpty() ? QStringLiteral("学校") : name;
}

QString Suggested(const QString& dataFolder, const QString& what, const QString& extension)
{
    QString file = SchoolName(dataFolder);
    if (!what.isEmpty())
        file += QLatin1Char('-') + what;
    // A name may not carry a folder's separator.
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(SchoolFolder(dataFolder)).filePath(file + QLatin1Char('.') + extension);
}

} // namespace wug::exportnames
