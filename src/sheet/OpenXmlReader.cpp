#include "OpenXmlReader.h"

#include "NumberText.h"
#include "SheetBuilder.h"
#include "XmlPartParser.h"
#include "ZipPackage.h"

#include <cstdint>
#include <utility>

namespace {

using Attributes = const char**;

std::string AttributeText(Attributes attributes, std::string_view name)
{
    const char* value = CXmlPartParser::Attribute(attributes, name);
    return value ? value : "";
}

// The folder of a member ("xl/" for "xl/workbook.xml").
std::string FolderOf(const std::string& member)
{
    const std::size_t slash = member.rfind('/');
    return slash == std::string::npos ? "" : member.substr(0, slash + 1);
}

// A relationship's target as a member of the package: absolute targets
// ("/xl/worksheets/sheet1.xml") from the package's root, others from the
// folder of the part that refers to them; "." and ".." resolved.
std::string ResolveTarget(const std::string& folder, std::string target)
{
    for (char& c : target)
        if (c == '\\')
            c = '/';
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string member;
    for (const std::string& part : parts)
        member += (member.empty() ? "" : "/") + part;
    return member;
}

// The relationships part of a part ("xl/_rels/workbook.xml.rels").
std::string RelationsPartOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + name + ".rels";
}

// The last part of a relationship type: the transitional and the strict
// types differ only before it.
std::string RelationKind(const std::string& type)
{
    const std::size_t slash = type.rfind('/');
    return slash == std::string::npos ? type : type.substr(slash + 1);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& text, std::uint32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Spreadsheet strings write characters XML cannot hold as "_xHHHH_" (a
// carriage return is "_x000D_", an underscore before such a form "_x005F_").
std::string Unescaped(const std::string& text)
{
    if (text.find("_x") == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            std::uint32_t code = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6 && hex; ++k) {
                const int digit = HexDigit(text[k]);
                hex = digit >= 0;
                code = code * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
            }
            if (hex && (code < 0xD800 || code > 0xDFFF)) {
                AppendUtf8(result, code);
                i += 6;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

// A cell's position ("B3": column 1, row 2). False when the reference is
// not letters followed by digits; a reference of letters alone keeps the
// row given.
bool ParseCellRef(std::string_view ref, long long& row, long long& column)
{
    std::size_t i = 0;
    long long col = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        if (i >= 8)
            return false;
        const char upper = static_cast<char>(ref[i] >= 'a' ? ref[i] - 'a' + 'A' : ref[i]);
        col = col * 26 + (upper - 'A' + 1);
        ++i;
    }
    if (i == 0)
        return false;
    column = col - 1;
    if (i == ref.size())
        return true;
    long long number = 0;
    for (std::size_t k = i; k < ref.size(); ++k) {
        if (ref[k] < '0' || ref[k] > '9' || k - i >= 12)
            return false;
        number = number * 10 + (ref[k] - '0');
    }
    row = number - 1;
    return true;
}

bool ParseRowNumber(std::string_view text, long long& row)
{
    if (text.empty() || text.size() > 12)
        return false;
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    row = number - 1;
    return true;
}

// _rels/*.rels: the relationships of a part, by id.
class CRelationsHandler : public IXmlPartHandler {
public:
    CRelationsHandler(std::string folder,
                      std::map<std::string, COpenXmlReader::SRelation>& relations)
        : m_folder(std::move(folder))
        , m_relations(relations)
    {
    }

    bool StartElement(std::string_view name, Attributes attributes) override
    {
        if (name != "Relationship")
            return true;
        if (AttributeText(attributes, "TargetMode") == "External")
            return true;
        m_relations[AttributeText(attributes, "Id")] = {
            RelationKind(AttributeText(attributes, "Type")),
            ResolveTarget(m_folder, AttributeText(attributes, "Target"))};
        return true;
    }
    bool EndElement(std::string_view) override { return true; }
    bool Text(std::string_view) override { return true; }

private:
    std::string m_folder;
    std::map<std::string, COpenXmlReader::SRelation>& m_relations;
};

// xl/workbook.xml: the sheets in the workbook's order.
class CWorkbookHandler : public IXmlPartHandler {
public:
    explicit CWorkbookHandler(std::vector<COpenXmlReader::SSheetEntry>& sheets)
        : m_sheets(sheets)
    {
    }

    bool StartElement(std::string_view name, Attributes attributes) override
    {
        if (name == "workbook")
            m_isWorkbook = true;
        else if (name == "sheet")
            m_sheets.push_back({AttributeText(attributes, "name"), AttributeText(attributes, "id")});
        return true;
    }
    bool EndElement(std::string_view) override { return true; }
    bool Text(std::string_view) override { return true; }

    bool IsWorkbook() const { return m_isWorkbook; }

private:
    std::vector<COpenXmlReader::SSheetEntry>& m_sheets;
    bool m_isWorkbook = false;
};

// The text of a string item (<si>, <is>): its own <t>, or the <t> of its
// rich text runs (<r>), without the phonetic runs (<rPh>) above it.
class CStringItem {
public:
    void Start(std::string_view name)
    {
        if (name == "rPh")
            ++m_phonetic;
        else if (name == "t" && m_phonetic == 0)
            m_inText = true;
    }
    void End(std::string_view name)
    {
        if (name == "rPh" && m_phonetic > 0)
            --m_phonetic;
        else if (name == "t")
            m_inText = false;
    }
    void Append(std::string_view text)
    {
        if (m_inText)
            m_text += text;
    }
    void Clear()
    {
        m_text.clear();
        m_phonetic = 0;
        m_inText = false;
    }
    std::string Take() { return Unescaped(m_text); }

private:
    std::string m_text;
    int m_phonetic = 0;
    bool m_inText = false;
};

// xl/sharedStrings.xml: the texts cells refer to by number.
class CSharedStringsHandler : public IXmlPartHandler {
public:
    CSharedStringsHandler(std::vector<std::string>& strings, std::string tooMuch)
        : m_strings(strings)
        , m_tooMuch(std::move(tooMuch))
    {
    }

    bool StartElement(std::string_view name, Attributes) override
    {
        if (name == "si") {
            m_inItem = true;
            m_item.Clear();
        } else if (m_inItem) {
            m_item.Start(name);
        }
        return true;
    }
    bool EndElement(std::string_view name) override
    {
        if (name == "si" && m_inItem) {
            m_inItem = false;
            std::string text = m_item.Take();
            m_bytes += sizeof(std::string) + text.size();
            if (m_bytes > CSheetBuilder::kMaxBytes) {
                reason = m_tooMuch;
                return false;
            }
            m_strings.push_back(std::move(text));
        } else if (m_inItem) {
            m_item.End(name);
        }
        return true;
    }
    bool Text(std::string_view text) override
    {
        if (m_inItem)
            m_item.Append(text);
        return true;
    }

    std::string reason;

private:
    std::vector<std::string>& m_strings;
    std::string m_tooMuch;
    CStringItem m_item;
    std::size_t m_bytes = 0;
    bool m_inItem = false;
};

// A worksheet's <sheetData>: rows of cells, each with its position (or
// following the one before), its type and its value.
class CWorksheetHandler : public IXmlPartHandler {
public:
    CWorksheetHandler(const std::string& file, const std::string& sheet,
                      const std::vector<std::string>& strings, CSheetBuilder& builder)
        : m_file(file)
        , m_sheet(sheet)
        , m_strings(strings)
        , m_builder(builder)
    {
    }

    bool StartElement(std::string_view name, Attributes attributes) override
    {
        if (name == "sheetData") {
            m_inData = true;
            return true;
        }
        if (!m_inData)
            return true;
        if (name == "row")
            return StartRow(attributes);
        if (name == "c")
            return StartCell(attributes);
        if (!m_inCell)
            return true;
        if (name == "v") {
            m_inValue = true;
        } else if (name == "is") {
            m_inInline = true;
            m_hasInline = true;
            m_inline.Clear();
        } else if (m_inInline) {
            m_inline.Start(name);
        }
        return true;
    }

    bool EndElement(std::string_view name) override
    {
        if (name == "sheetData") {
            m_inData = false;
        } else if (!m_inData || !m_inCell) {
        } else if (name == "c") {
            m_inCell = false;
            return EndCell();
        } else if (name == "v") {
            m_inValue = false;
        } else if (name == "is") {
            m_inInline = false;
        } else if (m_inInline) {
            m_inline.End(name);
        }
        return true;
    }

    bool Text(std::string_view text) override
    {
        if (m_inValue)
            m_value += text;
        else if (m_inInline)
            m_inline.Append(text);
        return true;
    }

    std::string reason;

private:
    bool StartRow(Attributes attributes)
    {
        const char* number = CXmlPartParser::Attribute(attributes, "r");
        long long row = m_row + 1;
        if (number && !ParseRowNumber(number, row))
            return Fail("的行号(" + std::string(number) + ")不正确");
        if (!CSheetBuilder::InRange(row, 0))
            return Fail("的行号(" + std::string(number ? number : std::to_string(row + 1))
                        + ")超出了工作表的范围(最多" + std::to_string(CSheetBuilder::kMaxRows)
                        + "行)");
        m_row = row;
        m_column = -1;
        return true;
    }

    bool StartCell(Attributes attributes)
    {
        const char* ref = CXmlPartParser::Attribute(attributes, "r");
        long long row = m_row < 0 ? 0 : m_row;
        long long column = m_column + 1;
        if (ref && !ParseCellRef(ref, row, column))
            return Fail("的单元格位置(" + std::string(ref) + ")不正确");
        if (!CSheetBuilder::InRange(row, column))
            return Fail("的单元格位置(" + std::string(ref ? ref : "") + ")超出了工作表的范围(最多"
                        + std::to_string(CSheetBuilder::kMaxRows) + "行、"
                        + std::to_string(CSheetBuilder::kMaxColumns) + "列)");
        m_row = row;
        m_column = column;
        m_type = AttributeText(attributes, "t");
        m_ref = ref ? ref : "";
        m_value.clear();
        m_hasInline = false;
        m_inCell = true;
        m_inValue = false;
        m_inInline = false;
        return true;
    }

    bool EndCell()
    {
        std::string text;
        if (m_type == "s") {
            std::size_t index = 0;
            bool number = !m_value.empty() && m_value.size() <= 10;
            for (char c : m_value) {
                number = number && c >= '0' && c <= '9';
                index = index * 10 + static_cast<std::size_t>(c - '0');
            }
            if (!number || index >= m_strings.size())
                return Fail("的单元格(" + CellName() + ")指向的共享字符串(" + m_value + ")不存在");
            text = m_strings[index];
        } else if (m_type == "inlineStr") {
            text = m_hasInline ? m_inline.Take() : Unescaped(m_value);
        } else if (m_type == "str") {
            text = Unescaped(m_value);
        } else if (m_type == "b") {
            text = m_value == "1" ? "TRUE" : m_value == "0" ? "FALSE" : m_value;
        } else if (m_type == "e" || m_type == "d") {
            text = m_value;
        } else {
            text = CNumberText::OfStored(m_value);
        }
        if (!m_builder.Set(static_cast<int>(m_row), static_cast<int>(m_column), std::move(text))) {
            reason = CSheetBuilder::TooMuchMessage(m_file);
            return false;
        }
        return true;
    }

    std::string CellName() const
    {
        if (!m_ref.empty())
            return m_ref;
        std::string letters;
        for (long long c = m_column + 1; c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
        return letters + std::to_string(m_row + 1);
    }

    bool Fail(const std::string& what)
    {
        reason = "文件(" + m_file + ")中工作表(" + m_sheet + ")" + what;
        return false;
    }

    const std::string& m_file;
    const std::string& m_sheet;
    const std::vector<std::string>& m_strings;
    CSheetBuilder& m_builder;
    long long m_row = -1;
    long long m_column = -1;
    std::string m_type;
    std::string m_ref;
    std::string m_value;
    CStringItem m_inline;
    bool m_inData = false;
    bool m_inCell = false;
    bool m_inValue = false;
    bool m_inInline = false;
    bool m_hasInline = false;
};

} // namespace

COpenXmlReader::COpenXmlReader(std::string file, CZipPackage& package, CSheetBuilder& builder)
    : m_file(std::move(file))
    , m_package(package)
    , m_builder(builder)
{
}

std::string COpenXmlReader::Damaged(const std::string& what) const
{
    return "文件(" + m_file + ")已损坏: " + what;
}

bool COpenXmlReader::ParsePart(const std::string& part, IXmlPartHandler& handler, bool required,
                               std::string& error)
{
    CXmlPartParser parser(handler);
    const CZipPackage::EReadResult result = m_package.Read(
        part, [&parser](const char* data, std::size_t size) { return parser.Feed(data, size); });
    switch (result) {
    case CZipPackage::EReadResult::Missing:
        if (!required)
            return true;
        error = Damaged("缺少" + part);
        return false;
    case CZipPackage::EReadResult::Damaged:
        error = Damaged(part + "无法解压");
        return false;
    case CZipPackage::EReadResult::TooLarge:
        error = "文件(" + m_file + ")解压后超过" + std::to_string(CZipPackage::kMaxUnpackedBytes >> 20)
            + "MB,太大,无法读取";
        return false;
    case CZipPackage::EReadResult::Refused:
    case CZipPackage::EReadResult::Ok:
        break;
    }
    if (result == CZipPackage::EReadResult::Ok && parser.Finish())
        return true;
    if (!parser.StoppedByHandler())
        error = Damaged(part + "第" + std::to_string(parser.Line()) + "行的XML格式不正确");
    return false;
}

bool COpenXmlReader::Read(std::string& error)
{
    error.clear();
    if (!FindWorkbookPart(error) || !ReadWorkbook(error) || !ReadSharedStrings(error))
        return false;
    for (const SSheetEntry& sheet : m_sheets) {
        const auto relation = m_relations.find(sheet.relationId);
        if (relation == m_relations.end()) {
            error = Damaged("找不到工作表(" + sheet.name + ")的内容");
            return false;
        }
        // Chart, dialog and macro sheets hold no cells.
        if (relation->second.type != "worksheet")
            continue;
        if (!ReadWorksheet(sheet.name, relation->second.target, error))
            return false;
    }
    return true;
}

bool COpenXmlReader::FindWorkbookPart(std::string& error)
{
    // The package's own relationships name the workbook; most writers put
    // it at xl/workbook.xml.
    std::map<std::string, SRelation> relations;
    if (!ReadRelations("_rels/.rels", relations, error))
        return false;
    m_workbookPart.clear();
    for (const auto& [id, relation] : relations)
        if (relation.type == "officeDocument" && m_package.Has(relation.target))
            m_workbookPart = relation.target;
    if (m_workbookPart.empty())
        m_workbookPart = "xl/workbook.xml";
    if (m_package.Has(m_workbookPart))
        return true;
    if (m_package.Has("content.xml") && m_package.Has("mimetype"))
        error = "文件(" + m_file + ")是OpenDocument表格(.ods),请在表格软件中另存为.xlsx后再读入";
    else
        error = "文件(" + m_file + ")不是Excel工作簿(缺少" + m_workbookPart + ")";
    return false;
}

bool COpenXmlReader::ReadRelations(const std::string& part,
                                   std::map<std::string, SRelation>& relations,
                                   std::string& error)
{
    // The package's root folder is the folder of the part the
    // relationships belong to: "xl/" for xl/_rels/workbook.xml.rels.
    std::string folder = FolderOf(part);
    const std::string rels = "_rels/";
    if (folder.size() >= rels.size() && folder.compare(folder.size() - rels.size(), rels.size(), rels) == 0)
        folder.resize(folder.size() - rels.size());
    CRelationsHandler handler(folder, relations);
    return ParsePart(part, handler, false, error);
}

bool COpenXmlReader::ReadWorkbook(std::string& error)
{
    CWorkbookHandler handler(m_sheets);
    if (!ParsePart(m_workbookPart, handler, true, error))
        return false;
    if (!handler.IsWorkbook()) {
        error = "文件(" + m_file + ")不是Excel工作簿(" + m_workbookPart + "不是工作簿)";
        return false;
    }
    const std::string relations = RelationsPartOf(m_workbookPart);
    if (!m_package.Has(relations)) {
        error = Damaged("缺少" + relations);
        return false;
    }
    return ReadRelations(relations, m_relations, error);
}

bool COpenXmlReader::ReadSharedStrings(std::string& error)
{
    std::string part;
    for (const auto& [id, relation] : m_relations)
        if (relation.type == "sharedStrings")
            part = relation.target;
    if (part.empty())
        part = FolderOf(m_workbookPart) + "sharedStrings.xml";
    CSharedStringsHandler handler(m_sharedStrings, CSheetBuilder::TooMuchMessage(m_file));
    if (ParsePart(part, handler, false, error))
        return true;
    if (error.empty())
        error = handler.reason;
    return false;
}

bool COpenXmlReader::ReadWorksheet(const std::string& name, const std::string& part,
                                   std::string& error)
{
    m_builder.StartSheet(name);
    CWorksheetHandler handler(m_file, name, m_sharedStrings, m_builder);
    if (ParsePart(part, handler, true, error))
        return true;
    if (error.empty())
        error = handler.reason;
    return false;
}
