#include "TaggedListFile.h"

#include "FormText.h"
#include "ReportList.h"

#include "foundation/TextFileWriter.h"
#include "schooldata/FieldLineFile.h"

#include <QStringList>

#include <vector>

CTaggedListFile::CTaggedListFile(const CFieldLineFile& file, int lineLimit)
    : m_file(file)
    , m_nLineLimit(lineLimit)
{
}

bool CTaggedListFile::Read(IUserDialog& dialog, const std::string& path, CReportList& list,
                           std::vector<SMarkedLine>* marked) const
{
    const auto outcome = m_file.Read(
        dialog, path, m_nLineLimit,
        [&] {
            list.RemoveAllRows();
            if (marked)
                marked->clear();
        },
        [&](const CFieldLineFile::SLine& line) {
            int row = -1;
            if (!line.fields.empty()) {
                QStringList cells;
                for (const std::string& field : line.fields)
                    cells << form_text::Q(field);
                row = list.AppendRow(cells);
            }
            if (line.marked && marked)
                marked->push_back({line.lineNumber, row});
            return CFieldLineFile::EStep::Continue;
        },
        marked ? CFieldLineFile::EBadText::Mark : CFieldLineFile::EBadText::Refuse);
    return CTaggedFileReader::IsValidOutcome(outcome);
}

bool CTaggedListFile::Write(IUserDialog& dialog, const std::string& path,
                            const CReportList& list) const
{
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.RowCount(); ++row) {
        rows.emplace_back();
        for (std::size_t column = 0; column < m_file.FieldCount(); ++column)
            rows.back().push_back(form_text::Utf8(list.Text(row, static_cast<int>(column))));
    }
    return CTextFileWriter::Write(dialog, path, m_file.Format(rows));
}
