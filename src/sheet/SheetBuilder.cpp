#include "SheetBuilder.h"

#include <algorithm>
#include <utility>

namespace {

// What a row or a cell takes besides its text.
constexpr std::size_t kRowCost = sizeof(std::vector<std::string>);
constexpr std::size_t kCellCost = sizeof(std::string);

} // namespace

CSheetBuilder::CSheetBuilder(SWorkbookData& book)
    : m_book(book)
{
    for (const SSheetData& sheet : m_book.sheets) {
        m_bytes += sheet.name.size() + sheet.rows.size() * kRowCost;
        for (const auto& row : sheet.rows) {
            m_bytes += row.size() * kCellCost;
            for (const std::string& text : row)
                m_bytes += text.size();
        }
    }
}

void CSheetBuilder::StartSheet(const std::string& name)
{
    m_book.sheets.push_back({name, {}});
    m_bytes += name.size();
}

bool CSheetBuilder::InRange(long long row, long long column)
{
    return row >= 0 && row < kMaxRows && column >= 0 && column < kMaxColumns;
}

bool CSheetBuilder::Set(int row, int column, std::string text)
{
    if (m_book.sheets.empty() || !InRange(row, column))
        return false;
    auto& rows = m_book.sheets.back().rows;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (text.empty())
        return true;
    std::size_t cost = text.size();
    if (r >= rows.size())
        cost += (r + 1 - rows.size()) * kRowCost;
    const std::size_t width = r < rows.size() ? rows[r].size() : 0;
    if (c >= width)
        cost += (c + 1 - width) * kCellCost;
    else
        cost -= std::min(cost, rows[r][c].size());
    if (m_bytes + cost > kMaxBytes)
        return false;
    m_bytes += cost;
    if (r >= rows.size())
        rows.resize(r + 1);
    if (c >= rows[r].size())
        rows[r].resize(c + 1);
    rows[r][c] = std::move(text);
    return true;
}

std::string CSheetBuilder::TooMuchMessage(const std::string& file)
{
    return "文件(" + file + ")的内容太多,超出了能读入的范围(" + std::to_string(kMaxBytes >> 20)
        + "MB)";
}
