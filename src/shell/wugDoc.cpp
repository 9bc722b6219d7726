#include "wugDoc.h"

bool CWugDoc::OnNewDocument()
{
    // Nothing to make: every table is read by the one who uses it.
    m_Title = QStringLiteral("无标题");
    return true;
}
