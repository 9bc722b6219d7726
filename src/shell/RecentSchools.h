#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The schools opened last, newest first, kept in the platform's settings
// as its recent-file list: the section "Recent File List" with the entries
// File1 … File4. The newest is the school the program opens at start-up.
class CRecentSchools {
public:
    static constexpr int kMaxCount = 4;

    explicit CRecentSchools(QSettings& settings);

    // The folders, newest first; at most kMaxCount.
    QStringList List() const;
    // The newest, empty when there is none.
    QString Last() const;
    // Puts `folder` first (taking out an older entry of it).
    void Add(const QString& folder);
    void Remove(const QString& folder);

private:
    void Store(const QStringList& folders);

    QSettings& m_settings;
};
