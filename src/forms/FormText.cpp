#include "FormText.h"

namespace form_text {

bool ParseInt(const QString& text, int& value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    qsizetype i = 0;
    if (trimmed[0] == u'+' || trimmed[0] == u'-')
        ++i;
    if (i == trimmed.size())
        return false;
    for (qsizetype j = i; j < trimmed.size(); ++j)
        if (trimmed[j] < u'0' || trimmed[j] > u'9')
            return false;
    bool ok = false;
    const int parsed = trimmed.toInt(&ok, 10);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

} // namespace form_text
