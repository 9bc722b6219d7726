#include "RecentSchools.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int number)
{
    return kSection + QStringLiteral("/File%1").arg(number);
}

// Folders compare by their clean absolute path.
QString Normal(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

CRecentSchools::CRecentSchools(QSettings& settings)
    : m_settings(settings)
{
}

QStringList CRecentSchools::List() const
{
    QStringList folders;
    for (int i = 1; i <= kMaxCount; ++i) {
        const QString folder = m_settings.value(EntryKey(i)).toString();
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString CRecentSchools::Last() const
{
    const QStringList folders = List();
    return folders.isEmpty() ? QString() : folders.first();
}

void CRecentSchools::Add(const QString& folder)
{
    QStringList folders = List();
    const QString added = Normal(folder);
    folders.removeAll(added);
    folders.prepend(added);
    Store(folders);
}

void CRecentSchools::Remove(const QString& folder)
{
    QStringList folders = List();
    folders.removeAll(Normal(folder));
    folders.removeAll(folder);
    Store(folders);
}

void CRecentSchools::Store(const QStringList& folders)
{
    for (int i = 1; i <= kMaxCount; ++i) {
        if (i <= folders.size())
            m_settings.setValue(EntryKey(i), folders[i - 1]);
        else
            m_settings.remove(EntryKey(i));
    }
    m_settings.sync();
}
