#include "constraints/OtherLimitFile.h"

#include "foundation/TextRules.h"

CGridFileReader::EOutcome COtherLimitFile::Read(IUserDialog& dialog, const std::string& path,
                                                CGridFileReader::EOnDamage onDamage,
                                                Values& values)
{
    std::size_t k = 0; // value lines read since "<qtys>"
    CGridFileReader reader(dialog, path, kLineLimit);
    return reader.ReadSection(
        kStartTag, kEndTag, onDamage, [&] { k = 0; }, [&] { k = 0; },
        [&](const std::string& line) {
            if (k < values.size())
                values[k++] = wug::Atoi(line);
            return CGridFileReader::EStep::Continue;
        });
}

std::string COtherLimitFile::Format(const Values& values)
{
    std::string text = std::string(kStartTag) + "\n";
    for (int value : values)
        text += std::to_string(value) + "\n";
    return text + kEndTag + "\n";
}
