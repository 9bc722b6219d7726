#include "constraints/OtherLimitFile.h"

#include "foundation/Messages.h"
#include "foundation/TextRules.h"

CGridFileReader::EOutcome COtherLimitFile::Read(IUserDialog& dialog, const std::string& path,
                                                CGridFileReader::EOnDamage onDamage,
                                                Values& values)
{
    using EStep = CGridFileReader::EStep;
    std::size_t k = 0; // value lines read since "<qtys>"
    bool inside = false;
    CGridFileReader reader(dialog, path, kLineLimit);
    // Read whole or refused: a value line lost or not a number would leave
    // a rule with a value the clerk never gave it.
    return reader.Scan(
        onDamage,
        [&] {
            k = 0;
            inside = false;
        },
        [&](const std::string& line) {
            if (!inside) {
                if (line == kEndTag) {
                    reader.SetDamage(wug::msg::MissingOpenTag(kStartTag));
                    return EStep::Damaged;
                }
                inside = line == kStartTag;
                return EStep::Continue;
            }
            if (line == kEndTag) {
                if (k == values.size())
                    return EStep::Stop;
                reader.SetDamage(wug::msg::ValueCount(values.size(), k));
                return EStep::Damaged;
            }
            if (k == values.size()) {
                reader.SetDamage(wug::msg::SurplusLine(values.size()));
                return EStep::Damaged;
            }
            if (!wug::IsInteger(line)) {
                reader.SetDamage(wug::msg::NotInteger(line));
                return EStep::Damaged;
            }
            values[k++] = wug::Atoi(line);
            return EStep::Continue;
        },
        [&] { return inside; }, kEndTag);
}

std::string COtherLimitFile::Format(const Values& values)
{
    std::string text = std::string(kStartTag) + "\n";
    for (int value : values)
        text += std::to_string(value) + "\n";
    return text + kEndTag + "\n";
}
