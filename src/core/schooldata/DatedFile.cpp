#include "schooldata/DatedFile.h"

#include "foundation/DataFolder.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"

#include <algorithm>
#include <utility>
#include <vector>

CDatedFile::SOutcome CDatedFile::Read(
    IUserDialog& dialog, const CFieldLineFile& format, const char* fileName, int lineLimit,
    const std::function<void()>& reset,
    const std::function<std::string(const CFieldLineFile::SLine&)>& take)
{
    SOutcome outcome;
    const std::string path = CDataFolder::PathOf(fileName);
    CLineReader probe;
    if (!probe.Open(path) && probe.IsAbsent())
        return outcome; // optional: nothing is dated
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file.
    outcome.present = true;
    std::vector<std::pair<int, std::string>> faults;
    const auto read = format.Read(
        dialog, path, lineLimit,
        [&] {
            faults.clear();
            reset();
        },
        [&](CFieldLineFile::SLine& line) {
            if (std::all_of(line.fields.begin(), line.fields.end(),
                            [](const std::string& f) { return wug::Trim(f).empty(); }))
                return CFieldLineFile::EStep::Continue;
            std::string fault = take(line);
            if (!fault.empty())
                faults.emplace_back(line.lineNumber, std::move(fault));
            return CFieldLineFile::EStep::Continue;
        });
    // A file taken in part would hide changes and absences the clerk wrote:
    // a damaged file, even one answered Ignore, or one with a refused line
    // gives nothing.
    const bool whole = read == CFieldLineFile::EOutcome::Closed;
    if (whole && !faults.empty())
        dialog.Report(wug::msg::RefusedLines(path, faults));
    outcome.valid = whole && faults.empty();
    return outcome;
}

std::string CDatedFile::Field(const CFieldLineFile::SLine& line, std::size_t index)
{
    return index < line.fields.size() ? wug::Trim(line.fields[index]) : std::string();
}

std::string CDatedFile::FormatLine(const std::vector<std::string>& fields)
{
    std::string text = "\t";
    for (const std::string& field : fields)
        text += CFieldLineFile::FileField(field) + "\t";
    return text + "\n";
}

bool CDatedFile::ReadPeriod(const std::string& text, int& period)
{
    if (text.empty() || text.size() > 2
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    period = std::stoi(text);
    return period >= 1 && period <= wug::kPeriodCount;
}
