#include "schooldata/FieldLineFile.h"

#include "foundation/TextRules.h"

CFieldLineFile::EOutcome CFieldLineFile::Read(IUserDialog& dialog, const std::string& path,
                                              int lineLimit, const std::function<void()>& reset,
                                              const std::function<EStep(SLine&)>& line,
                                              EBadText badText) const
{
    CTaggedFileReader reader(dialog, path, m_openTag, m_closeTag, lineLimit, badText);
    SLine data;
    return reader.Read(reset, [&](const std::string& text) {
        data.lineNumber = reader.CurrentLine();
        data.marked = reader.CurrentLineMarked();
        data.fields = wug::SplitTabFields(text);
        if (data.fields.size() > m_nFieldCount)
            data.fields.resize(m_nFieldCount);
        data.damage.clear();
        const EStep step = line(data);
        if (step == EStep::Damaged)
            reader.SetDamage(data.damage);
        return step;
    });
}

CFieldLineFile::EOutcome CFieldLineFile::ReadAll(IUserDialog& dialog, const std::string& path,
                                                 int lineLimit, std::vector<SLine>& lines) const
{
    return Read(
        dialog, path, lineLimit, [&] { lines.clear(); },
        [&](const SLine& line) {
            lines.push_back(line);
            return EStep::Continue;
        });
}

std::string CFieldLineFile::Format(const std::vector<std::vector<std::string>>& rows) const
{
    std::string text = std::string(m_openTag) + "\n";
    for (const auto& row : rows) {
        text += "\t";
        for (std::size_t i = 0; i < m_nFieldCount; ++i)
            text += (i < row.size() ? FileField(row[i]) : std::string()) + "\t";
        text += "\n";
    }
    text += std::string(m_closeTag) + "\n";
    return text;
}

std::string CFieldLineFile::FileField(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return wug::Trim(text);
}
