#include "BiffReader.h"

#include "CompoundFile.h"
#include "NumberText.h"
#include "SheetBuilder.h"

#include <freexl.h>

#include <cerrno>
#include <cstdint>
#include <charconv>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <sys/wait.h>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// The longest a workbook may take to read before it counts as damaged.
constexpr unsigned kReadingSeconds = 30;

// A file in memory holding the bytes, opened by its /proc path; nothing
// reaches a disk.
class CMemoryFile {
public:
    explicit CMemoryFile(std::string_view bytes)
        : m_fd(memfd_create("wug-workbook", MFD_CLOEXEC))
    {
        std::size_t done = 0;
        while (m_fd >= 0 && done < bytes.size()) {
            const ssize_t written = write(m_fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                close(m_fd);
                m_fd = -1;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
    }
    ~CMemoryFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // "" when there is no such file.
    std::string Path() const
    {
        if (m_fd < 0)
            return "";
        const std::string path = "/proc/self/fd/" + std::to_string(m_fd);
        return access(path.c_str(), R_OK) == 0 ? path : "";
    }

private:
    int m_fd;
};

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

bool CBiffReader::SerialOf(std::string_view text, double& serial)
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

namespace {

// Reads the workbook in this process, libfreexl and all.
bool ReadHere(std::string_view bytes, const std::string& file, const std::string& path,
              CSheetBuilder& builder, std::string& error)
{
    const CMemoryFile memory(bytes);
    std::string source = memory.Path();
    if (source.empty())
        source = path;
    if (source.empty()) {
        error = "读取文件(" + file + ")失败: 无法在内存中打开";
        return false;
    }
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
                    text = CBiffReader::SerialOf(cell.value.text_value, serial) ? CNumberText::Of(serial)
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

// What the reading process hands back through its pipe: whether it read
// the workbook, the error, then every sheet's name and rows, each text with
// its length before it.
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

std::string Packed(bool read, const std::string& error, const SWorkbookData& book)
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

// The cells of the packed workbook into `builder`; false when the pack is
// cut short or the builder will take no more.
bool Unpack(std::string_view in, const std::string& file, CSheetBuilder& builder, bool& read,
            std::string& error)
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
                if (!text.empty() && !builder.Set(static_cast<int>(r), static_cast<int>(c), std::move(text))) {
                    read = false;
                    error = CSheetBuilder::TooMuchMessage(file);
                    return true;
                }
            }
        }
    }
    return in.empty();
}

} // namespace

bool CBiffReader::Read(std::string_view bytes, const std::string& file, const std::string& path,
                       CSheetBuilder& builder, std::string& error)
{
    // libfreexl reads damaged files past its buffers and loses memory on
    // them: it reads in a process of its own, which hands the cells back
    // and ends, so that neither reaches the program, and a reading that
    // hangs is ended.
    const std::string damaged = "文件(" + file + ")已损坏,不是可以读取的Excel 97-2003工作簿(.xls)";
    int channel[2];
    if (::pipe(channel) != 0) {
        error = "读取文件(" + file + ")失败: 不能建立读取进程";
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        error = "读取文件(" + file + ")失败: 不能建立读取进程";
        return false;
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(kReadingSeconds);
        SWorkbookData book;
        CSheetBuilder cells(book);
        std::string reason;
        const bool read = ReadHere(bytes, file, path, cells, reason);
        const std::string packed = Packed(read, reason, book);
        std::size_t done = 0;
        while (done < packed.size()) {
            const ssize_t n = ::write(channel[1], packed.data() + done, packed.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(1);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string packed;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        packed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    bool read = false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || !Unpack(packed, file, builder, read, error)) {
        error = damaged;
        return false;
    }
    return read;
}
