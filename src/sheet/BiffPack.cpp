#include "BiffPack.h"

#include "SheetBuilder.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

void PutText(std::string& out, const std::string& text)
{
    const auto size = static_cast<std::uint32_t>(text.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out += text;
}

bool TakeText(std::string_view& in, std::string& text)
{
    std::uint32_t size = 0;
    if (in.size() < sizeof size)
        return false;
    std::memcpy(&size, in.data(), sizeof size);
    in.remove_prefix(sizeof size);
    if (in.size() < size)
        return false;
    text.assign(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

bool TakeCount(std::string_view& in, std::uint32_t& count)
{
    if (in.size() < sizeof count)
        return false;
    std::memcpy(&count, in.data(), sizeof count);
    in.remove_prefix(sizeof count);
    return true;
}

void PutCount(std::string& out, std::size_t count)
{
    const auto value = static_cast<std::uint32_t>(count);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

std::string CBiffPack::Packed(bool read, const std::string& error, const SWorkbookData& book)
{
    std::string out(1, read ? '1' : '0');
    PutText(out, error);
    PutCount(out, book.sheets.size());
    for (const SSheetData& sheet : book.sheets) {
        PutText(out, sheet.name);
        PutCount(out, sheet.rows.size());
        for (const auto& row : sheet.rows) {
            PutCount(out, row.size());
            for (const std::string& cell : row)
                PutText(out, cell);
        }
    }
    return out;
}

bool CBiffPack::Unpack(std::string_view in, const std::string& file, CSheetBuilder& builder,
                       bool& read, std::string& error)
{
    if (in.empty())
        return false;
    read = in.front() == '1';
    in.remove_prefix(1);
    std::uint32_t sheets = 0;
    if (!TakeText(in, error) || !TakeCount(in, sheets))
        return false;
    for (std::uint32_t s = 0; s < sheets; ++s) {
        std::string name;
        std::uint32_t rows = 0;
        if (!TakeText(in, name) || !TakeCount(in, rows))
            return false;
        builder.StartSheet(name);
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::uint32_t cells = 0;
            if (!TakeCount(in, cells))
                return false;
            for (std::uint32_t c = 0; c < cells; ++c) {
                std::string text;
                if (!TakeText(in, text))
                    return false;
                if (!text.empty()
                    && !builder.Set(static_cast<int>(r), static_cast<int>(c), std::move(text))) {
                    read = false;
                    error = CSheetBuilder::TooMuchMessage(file);
                    return true;
                }
            }
        }
    }
    return in.empty();
}
