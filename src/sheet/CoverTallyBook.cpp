#include "CoverTallyBook.h"

#include "XlsxFile.h"

#include "engine/CoverTally.h"
#include "foundation/TextFileWriter.h"

#include <xlsxwriter.h>

namespace {

const char* const kTallyFont = "宋体";

// The number columns of a tally row, after its number and name.
constexpr lxw_col_t kFirstCount = 2;

struct STallyFormats {
    lxw_format* caption;
    lxw_format* head;
    lxw_format* text;
    lxw_format* number;
};

void WriteSpan(lxw_workbook* workbook, const STallyFormats& f, const std::string& sheetName,
               const SCoverTallySpan& span)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    const std::string caption = std::string(CCoverTally::kTitle) + " " + span.caption;
    worksheet_write_string(sheet, 0, 0, caption.c_str(), f.caption);
    const auto& heads = CCoverTally::Heads();
    for (std::size_t c = 0; c < heads.size(); ++c)
        worksheet_write_string(sheet, 2, static_cast<lxw_col_t>(c), heads[c].c_str(), f.head);
    worksheet_freeze_panes(sheet, 3, 0);
    lxw_row_t row = 3;
    auto write = [&](const SCoverTallyRow& entry) {
        worksheet_write_string(sheet, row, 0, entry.teacherId.c_str(), f.text);
        worksheet_write_string(sheet, row, 1, entry.name.c_str(), f.text);
        const int counts[] = {entry.covered, entry.givenAway, entry.exchanged};
        for (lxw_col_t c = 0; c < 3; ++c)
            worksheet_write_number(sheet, row, kFirstCount + c, counts[c], f.number);
        ++row;
    };
    for (const SCoverTallyRow& entry : span.rows)
        write(entry);
    SCoverTallyRow total = span.Total();
    total.name = "合计";
    write(total);
    worksheet_set_column(sheet, 0, 0, 10, nullptr);
    worksheet_set_column(sheet, 1, 1, 12, nullptr);
    worksheet_set_column(sheet, kFirstCount, kFirstCount + 2, 12, nullptr);
    worksheet_set_paper(sheet, 9); // A4
    worksheet_set_portrait(sheet);
}

bool WriteBook(const CCoverTally& tally, const std::string& file, std::string& reason)
{
    lxw_workbook* workbook = CXlsxFile::Open(file, CCoverTally::kTitle, reason);
    if (!workbook)
        return false;
    STallyFormats f {workbook_add_format(workbook), workbook_add_format(workbook), workbook_add_format(workbook),
                workbook_add_format(workbook)};
    for (lxw_format* format : {f.caption, f.head, f.text, f.number})
        format_set_font_name(format, kTallyFont);
    format_set_bold(f.caption);
    format_set_font_size(f.caption, 14);
    format_set_bold(f.head);
    format_set_bg_color(f.head, 0xE8E8E8);
    format_set_border(f.head, LXW_BORDER_THIN);
    format_set_align(f.head, LXW_ALIGN_CENTER);
    format_set_num_format(f.text, "@"); // teacher numbers such as 017 stay text
    format_set_border(f.text, LXW_BORDER_THIN);
    format_set_border(f.number, LXW_BORDER_THIN);

    WriteSpan(workbook, f, "合计", tally.Range());
    for (const SCoverTallySpan& month : tally.Months())
        WriteSpan(workbook, f, std::to_string(month.from.year) + "年" + std::to_string(month.from.month) + "月",
                  month);
    return CXlsxFile::Close(workbook, reason);
}

} // namespace

bool CCoverTallyBook::Write(const CCoverTally& tally, const std::string& path, std::string& error)
{
    return CTextFileWriter::WriteProduced(
        path, [&](const std::string& temp, std::string& reason) { return WriteBook(tally, temp, reason); },
        error);
}
