#include "CsvReader.h"

#include "SheetBuilder.h"

#include "foundation/GbkCodec.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"

#include <cstdint>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// Whether the bytes are UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void AppendCode(std::string& text, std::uint32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 (after its byte-order mark) as UTF-8; false on a broken pair or
// an odd byte at the end.
bool Utf16ToUtf8(std::string_view bytes, bool littleEndian, std::string& text)
{
    if (bytes.size() % 2 != 0)
        return false;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? static_cast<std::uint32_t>(a | (b << 8))
                            : static_cast<std::uint32_t>((a << 8) | b);
    };
    text.clear();
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t code = unit(i);
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 3 >= bytes.size())
                return false;
            const std::uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendCode(text, code);
    }
    return true;
}

// The first line (counting from 1) that is not valid GBK.
int FirstBadGbkLine(std::string_view bytes)
{
    int line = 1;
    std::size_t start = 0;
    std::string ignored;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        if (!CGbkCodec::ToUtf8(bytes.substr(start, end - start), ignored))
            return line;
        ++line;
        start = end + 1;
    }
    return line - 1;
}

char SeparatorOf(std::string_view text)
{
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    if (firstLine.find(',') == std::string_view::npos) {
        if (firstLine.find('\t') != std::string_view::npos)
            return '\t';
        if (firstLine.find(';') != std::string_view::npos)
            return ';';
    }
    return ',';
}

std::string LineText(int line)
{
    return "第" + std::to_string(line) + "行";
}

} // namespace

bool CCsvReader::LooksLikeText(std::string_view bytes)
{
    if (StartsWith(bytes, kUtf16LeMark) || StartsWith(bytes, kUtf16BeMark))
        return true;
    return bytes.find('\0') == std::string_view::npos;
}

bool CCsvReader::Read(std::string_view bytes, const std::string& file, const std::string& sheetName,
                      CSheetBuilder& builder, std::string& error)
{
    // UTF-16 holds NUL bytes in its own right: its lines are looked at
    // once they are UTF-8; any other file's before they are decoded.
    const bool utf16 = StartsWith(bytes, kUtf16LeMark) || StartsWith(bytes, kUtf16BeMark);
    if (!utf16 && !CheckLines(bytes, file, error))
        return false;
    std::string storage;
    std::string_view text;
    if (!Decode(bytes, file, storage, text, error))
        return false;
    if (utf16 && !CheckLines(text, file, error))
        return false;
    builder.StartSheet(sheetName);
    return Parse(text, file, builder, error);
}

bool CCsvReader::CheckLines(std::string_view text, const std::string& file, std::string& error)
{
    // Lines are counted as Parse counts them: CR LF, LF and CR each end one.
    int line = 1;
    std::size_t start = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i <= size; ++i) {
        const char c = i < size ? text[i] : '\n';
        if (c == '\0') {
            error = "文件(" + file + ")不是文本格式的CSV文件(" + LineText(line) + "有NUL字节)";
            return false;
        }
        if (c != '\n' && c != '\r')
            continue;
        if (i - start > CLineReader::kMaxLineBytes) {
            error = wug::msg::LineTooLong(file, line) + "(超过"
                + std::to_string(CLineReader::kMaxLineBytes >> 20) + "MB)";
            return false;
        }
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        ++line;
        start = i + 1;
    }
    return true;
}

bool CCsvReader::Decode(std::string_view bytes, const std::string& file, std::string& storage,
                        std::string_view& text, std::string& error)
{
    if (StartsWith(bytes, kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
        if (!IsUtf8(bytes)) {
            error = "文件(" + file + ")标明是UTF-8编码,但内容不是有效的UTF-8";
            return false;
        }
        text = bytes;
        return true;
    }
    if (StartsWith(bytes, kUtf16LeMark) || StartsWith(bytes, kUtf16BeMark)) {
        if (!Utf16ToUtf8(bytes.substr(2), StartsWith(bytes, kUtf16LeMark), storage)) {
            error = "文件(" + file + ")标明是UTF-16编码,但内容不是有效的UTF-16";
            return false;
        }
        text = storage;
        return true;
    }
    if (IsUtf8(bytes)) {
        text = bytes;
        return true;
    }
    if (CGbkCodec::ToUtf8(bytes, storage)) {
        text = storage;
        return true;
    }
    error = "文件(" + file + ")" + LineText(FirstBadGbkLine(bytes)) + "既不是UTF-8也不是GBK编码";
    return false;
}

bool CCsvReader::Parse(std::string_view text, const std::string& file, CSheetBuilder& builder,
                       std::string& error)
{
    const char separator = SeparatorOf(text);
    const std::string fieldEnds{separator, '\r', '\n'};
    const std::size_t size = text.size();
    std::size_t i = 0;
    int line = 1;
    long long row = 0;
    long long column = 0;
    std::string field;
    while (i < size) {
        // One field, from its first character to a separator, a line end or
        // the end of the text.
        field.clear();
        if (text[i] == '"') {
            const int startLine = line;
            ++i;
            for (;;) {
                if (i >= size) {
                    error = "文件(" + file + ")" + LineText(startLine) + "的引号没有结束";
                    return false;
                }
                if (text[i] == '"') {
                    if (i + 1 < size && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A line break inside quotes is a line break in the cell.
                if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
                    ++i;
                if (text[i] == '\n' || text[i] == '\r')
                    ++line;
                field += text[i++];
            }
        }
        // Unquoted text, or what follows a closing quote, is taken as it is.
        const std::size_t end = text.find_first_of(fieldEnds, i);
        const std::size_t stop = end == std::string_view::npos ? size : end;
        field.append(text.substr(i, stop - i));
        i = stop;

        if (!CSheetBuilder::InRange(row, column)) {
            error = "文件(" + file + ")"
                + (row >= CSheetBuilder::kMaxRows
                       ? "的行数超过了" + std::to_string(CSheetBuilder::kMaxRows) + "行"
                       : LineText(line) + "的列数超过了"
                           + std::to_string(CSheetBuilder::kMaxColumns) + "列");
            return false;
        }
        if (!builder.Set(static_cast<int>(row), static_cast<int>(column), field)) {
            error = CSheetBuilder::TooMuchMessage(file);
            return false;
        }
        if (i < size && text[i] == separator) {
            ++i;
            ++column;
            // A separator at the very end still opens an (empty) field.
            continue;
        }
        // A line end, or the end of the text.
        if (i < size && text[i] == '\r')
            ++i;
        if (i < size && text[i] == '\n')
            ++i;
        ++line;
        ++row;
        column = 0;
    }
    return true;
}
