#pragma once

#include <QString>

// The document of the single window. It holds no data: a new document is
// empty, and storing or loading one reads and writes nothing. It gives the
// window its title.
class CWugDoc {
public:
    bool OnNewDocument();
    QString GetTitle() const { return m_Title; }

private:
    QString m_Title = QStringLiteral("无标题");
};
