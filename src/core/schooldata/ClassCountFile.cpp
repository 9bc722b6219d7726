#include "schooldata/ClassCountFile.h"

#include "foundation/TextRules.h"

CTaggedFileReader::EOutcome CClassCountFile::Read(IUserDialog& dialog, const std::string& path,
                                                  EEnd end, SClassCounts& counts)
{
    int dataLine = 0;
    CTaggedFileReader reader(dialog, path, kOpenTag, kCloseTag, kLineLimit);
    return reader.Read(
        [&] {
            counts = {};
            dataLine = 0;
        },
        [&](const std::string& line) {
            ++dataLine;
            if (dataLine <= 6) {
                const auto i = static_cast<std::size_t>(dataLine - 1);
                counts.counts[i] = wug::Atoi(line);
                counts.texts[i] = line;
                counts.lines[i] = reader.CurrentLine();
            }
            else if (dataLine == 7)
                counts.liberalArts5 = line;
            else if (dataLine == 8) {
                counts.liberalArts6 = line;
                if (end == EEnd::AfterLists)
                    return CTaggedFileReader::EStep::StopValid;
            }
            return CTaggedFileReader::EStep::Continue;
        });
}

std::string CClassCountFile::Format(const SClassCounts& counts)
{
    std::string text = std::string(kOpenTag) + "\n";
    for (int count : counts.counts)
        text += std::to_string(count) + "\n";
    return text + counts.liberalArts5 + "\n" + counts.liberalArts6 + "\n" + kCloseTag;
}
