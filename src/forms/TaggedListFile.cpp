#include "TaggedListFile.h"

#include "FormText.h"
#include "ReportList.h"

#include "foundation/TaggedFileReader.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"

#include <QStringList>

CTaggedListFile::CTaggedListFile(std::string openTag, std::string closeTag, int columns,
                                 int lineLimit)
    : m_openTag(std::move(openTag))
    , m_closeTag(std::move(closeTag))
    , m_nColumns(columns)
    , m_nLineLimit(lineLimit)
{
}

bool CTaggedListFile::Read(IUserDialog& dialog, const std::string& path, CReportList& list) const
{
    CTaggedFileReader reader(dialog, path, m_openTag, m_closeTag, m_nLineLimit);
    const auto outcome = reader.Read([&] { list.RemoveAllRows(); },
                                     [&](const std::string& line) {
                                         const auto fields = wug::SplitTabFields(line);
                                         if (!fields.empty()) {
                                             QStringList cells;
                                             for (std::size_t i = 0; i < fields.size()
                                                  && i < static_cast<std::size_t>(m_nColumns);
                                                  ++i)
                                                 cells << form_text::Q(fields[i]);
                                             list.AppendRow(cells);
                                         }
                                         return CTaggedFileReader::EStep::Continue;
                                     });
    return CTaggedFileReader::IsValidOutcome(outcome);
}

bool CTaggedListFile::Write(IUserDialog& dialog, const std::string& path,
                            const CReportList& list) const
{
    std::string text = m_openTag + "\n";
    for (int row = 0; row < list.RowCount(); ++row) {
        text += "\t";
        for (int column = 0; column < m_nColumns; ++column)
            text += form_text::FileField(list.Text(row, column)) + "\t";
        text += "\n";
    }
    text += m_closeTag + "\n";
    return CTextFileWriter::Write(dialog, path, text);
}
