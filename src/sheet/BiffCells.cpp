#include "BiffCells.h"

#include "CompoundFile.h"
#include "NumberText.h"
#include "SheetBuilder.h"

#include <freexl.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// Closes a libfreexl handle in every case, as libfreexl asks even after a
// failed open.
class CFreexlHandle {
public:
    CFreexlHandle() = default;
    ~CFreexlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
    CFreexlHandle(const CFreexlHandle&) = delete;
    CFreexlHandle& operator=(const CFreexlHandle&) = delete;

    const void* handle = nullptr;
};

// Reads a whole unsigned number of exactly `digits` digits at `text[at]`.
bool FixedNumber(std::string_view text, std::size_t at, std::size_t digits, int& value)
{
    if (at + digits > text.size())
        return false;
    const char* first = text.data() + at;
    const auto [end, ec] = std::from_chars(first, first + digits, value);
    return ec == std::errc() && end == first + digits && value >= 0;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

constexpr std::size_t kMaxCellsPerSheet = std::size_t{CSheetBuilder::kMaxRows} * 256;

unsigned ReadLittle(std::string_view bytes, std::size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Whether the compound document around the workbook (an OLE2 file, as
// every .xls from Excel 97 on is) may go to libfreexl. Its reader of the
// first sector of the file's directory takes each entry's name length as
// it stands, and a length beyond the entry's 64 bytes of name makes it
// read past its own buffer; a file with such an entry, or with a sector
// size the format does not have, is damaged.
bool DirectoryIsSound(std::string_view bytes)
{
    constexpr std::size_t kHeaderBytes = 512;
    constexpr std::size_t kEntryBytes = 128;
    constexpr unsigned kMaxNameBytes = 64;
    if (bytes.size() < kHeaderBytes)
        return false;
    const unsigned shift = ReadLittle(bytes, 0x1E, 2);
    if (shift != 9 && shift != 12)
        return false;
    const std::uint32_t sector = std::uint32_t{1} << shift;
    // Where libfreexl looks for it: the offset taken in 32 bits, as it does.
    const std::size_t first = static_cast<std::uint32_t>((ReadLittle(bytes, 0x30, 4) + 1) * sector);
    for (std::size_t entry = first; entry < first + sector && entry + kEntryBytes <= bytes.size();
         entry += kEntryBytes)
        if (ReadLittle(bytes, entry + 0x40, 2) > kMaxNameBytes)
            return false;
    return true;
}

// Whether the records of the workbook stream may go to libfreexl. It sets
// up a sheet's cells (up to 256 MB of them) at each DIMENSION record and
// loses those of an earlier one, and those of a sheet the globals do not
// list, so a small file repeating the record or the sheet would take
// gigabytes: a sheet has one DIMENSION record, the globals before the
// first sheet none, and every sheet has its BOUNDSHEET record. A stream
// of its own (BIFF2 to BIFF4) is one sheet, without globals. libfreexl
// also copies a record as long as its header says, past the end of the
// stream: every record must fit in the stream and in the format's bound.
bool RecordsAreSound(std::string_view stream, bool withGlobals)
{
    constexpr std::size_t kMostRecordData = 8224; // BIFF8's bound, above the older ones
    constexpr unsigned kBof = 0x0809;      // BIFF8; older BOF records end in 09 too
    constexpr unsigned kDimension = 0x0200;
    constexpr unsigned kBoundSheet = 0x0085;
    std::size_t substreams = 0;
    std::size_t listed = 0;
    bool inSheet = false;
    bool sheetHasDimension = false;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const unsigned type = ReadLittle(stream, at, 2);
        const unsigned length = ReadLittle(stream, at + 2, 2);
        if (length > kMostRecordData || at + 4 + length > stream.size())
            return false;
        if ((type & 0x00FF) == (kBof & 0x00FF) && (type >> 8) <= 0x08 && (type >> 8) % 2 == 0) {
            ++substreams;
            inSheet = !withGlobals || substreams > 1;
            sheetHasDimension = false;
            if (withGlobals && inSheet && substreams - 1 > listed)
                return false;
        } else if (type == kBoundSheet && !inSheet) {
            ++listed;
        } else if (type == kDimension) {
            if (!inSheet || sheetHasDimension)
                return false;
            sheetHasDimension = true;
        }
        at += 4 + std::size_t{length};
    }
    return true;
}

bool WorkbookIsSound(std::string_view bytes)
{
    if (bytes.substr(0, CCompoundFile::kSignature.size()) != CCompoundFile::kSignature)
        return RecordsAreSound(bytes, false); // a BIFF stream of its own, without a directory
    if (!DirectoryIsSound(bytes))
        return false;
    std::optional<std::string> stream = CCompoundFile::Stream(bytes, "Workbook");
    if (!stream)
        stream = CCompoundFile::Stream(bytes, "Book");
    return stream && RecordsAreSound(*stream, true);
}

} // namespace

bool CBiffCells::SerialOf(std::string_view text, double& serial)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double days = 0;
    std::size_t at = 0;
    const bool hasDate = text.size() >= 10 && text[4] == '-' && text[7] == '-';
    if (hasDate) {
        if (!FixedNumber(text, 0, 4, year) || !FixedNumber(text, 5, 2, month)
            || !FixedNumber(text, 8, 2, day) || month < 1 || month > 12 || day < 1 || day > 31)
            return false;
        // Serial 1 is 1900-01-01; the spreadsheet counts a 29 February 1900
        // that never was, so days from March 1900 on are one more.
        long long count = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
        if (count <= 60)
            --count;
        days = static_cast<double>(count);
        at = 10;
        if (at == text.size()) {
            serial = days;
            return true;
        }
        if (text[at] != ' ')
            return false;
        ++at;
    }
    if (text.size() != at + 8 || text[at + 2] != ':' || text[at + 5] != ':'
        || !FixedNumber(text, at, 2, hour) || !FixedNumber(text, at + 3, 2, minute)
        || !FixedNumber(text, at + 6, 2, second) || hour > 23 || minute > 59 || second > 59)
        return false;
    serial = days + (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

bool CBiffCells::Read(std::string_view bytes, const std::string& source, const std::string& file,
                      CSheetBuilder& builder, std::string& error)
{
    const std::string notReadable = "文件(" + file + ")不是可以读取的Excel 97-2003工作簿(.xls)";
    if (!WorkbookIsSound(bytes)) {
        error = "文件(" + file + ")已损坏,不是可以读取的Excel 97-2003工作簿(.xls)";
        return false;
    }
    CFreexlHandle workbook;
    if (freexl_open(source.c_str(), &workbook.handle) != FREEXL_OK) {
        error = notReadable;
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(workbook.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
        && info == FREEXL_BIFF_OBFUSCATED) {
        error = "文件(" + file + ")设有密码,请在表格软件中去掉密码后再读入";
        return false;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(workbook.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        error = notReadable;
        return false;
    }
    for (unsigned int index = 0; index < sheets && index <= 0xFFFF; ++index) {
        const auto sheet = static_cast<unsigned short>(index);
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(workbook.handle, sheet, &name) != FREEXL_OK
            || freexl_select_active_worksheet(workbook.handle, sheet) != FREEXL_OK
            || freexl_worksheet_dimensions(workbook.handle, &rows, &columns) != FREEXL_OK) {
            error = notReadable;
            return false;
        }
        builder.StartSheet(name ? name : "");
        if (std::size_t{rows} * columns > kMaxCellsPerSheet) {
            error = CSheetBuilder::TooMuchMessage(file);
            return false;
        }
        for (unsigned int row = 0; row < rows && row < unsigned{CSheetBuilder::kMaxRows}; ++row)
            for (unsigned short column = 0;
                 column < columns && column < CSheetBuilder::kMaxColumns; ++column) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(workbook.handle, row, column, &cell) != FREEXL_OK)
                    continue;
                std::string text;
                double serial = 0;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = std::to_string(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = CNumberText::Of(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    text = cell.value.text_value ? cell.value.text_value : "";
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (!cell.value.text_value)
                        break;
                    text = SerialOf(cell.value.text_value, serial) ? CNumberText::Of(serial)
                                                                   : cell.value.text_value;
                    break;
                default:
                    break;
                }
                if (!builder.Set(static_cast<int>(row), column, std::move(text))) {
                    error = CSheetBuilder::TooMuchMessage(file);
                    return false;
                }
            }
    }
    return true;
}
