#include "XlsxReader.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

bool Inflate(const std::string& in, std::size_t size, std::string& out)
{
    out.assign(size, '\0');
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::string input = in;
    stream.next_in = reinterpret_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == size;
}

std::string Unescape(const std::string& text)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string out = text;
    for (const auto& [entity, plain] : kEntities) {
        for (std::size_t at = out.find(entity); at != std::string::npos;
             at = out.find(entity, at + 1))
            out.replace(at, std::string(entity).size(), plain);
    }
    return out;
}

// The texts of every <t> inside one element's XML.
std::string Texts(const std::string& xml)
{
    static const std::regex t("<t(?: [^>]*)?>([^<]*)</t>");
    std::string out;
    for (std::sregex_iterator it(xml.begin(), xml.end(), t), end; it != end; ++it)
        out += Unescape((*it)[1].str());
    return out;
}

} // namespace

bool CXlsxReader::Open(const std::string& path)
{
    *this = CXlsxReader();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_error = "cannot open " + path;
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ReadZip(bytes.str()) && ReadWorkbook();
}

bool CXlsxReader::ReadZip(const std::string& b)
{
    // The end of central directory record, then the central directory.
    const std::size_t end = b.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > b.size()) {
        m_error = "no zip directory";
        return false;
    }
    const std::uint32_t entries = Le(b, end + 10, 2);
    std::size_t at = Le(b, end + 16, 4);
    for (std::uint32_t i = 0; i < entries; ++i) {
        if (at + 46 > b.size() || Le(b, at, 4) != 0x02014b50) {
            m_error = "damaged zip directory";
            return false;
        }
        const std::uint32_t method = Le(b, at + 10, 2);
        const std::uint32_t packed = Le(b, at + 20, 4);
        const std::uint32_t size = Le(b, at + 24, 4);
        const std::uint32_t nameLength = Le(b, at + 28, 2);
        const std::uint32_t extra = Le(b, at + 30, 2);
        const std::uint32_t comment = Le(b, at + 32, 2);
        const std::uint32_t local = Le(b, at + 42, 4);
        const std::string name = b.substr(at + 46, nameLength);
        at += 46 + nameLength + extra + comment;
        if (local + 30 > b.size()) {
            m_error = "damaged zip member " + name;
            return false;
        }
        const std::size_t data = local + 30 + Le(b, local + 26, 2) + Le(b, local + 28, 2);
        if (data + packed > b.size()) {
            m_error = "truncated zip member " + name;
            return false;
        }
        std::string content;
        if (method == 0)
            content = b.substr(data, packed);
        else if (method != 8 || !Inflate(b.substr(data, packed), size, content)) {
            m_error = "cannot unpack " + name;
            return false;
        }
        m_members[name] = content;
    }
    return true;
}

bool CXlsxReader::ReadWorkbook()
{
    const std::string workbook = Member("xl/workbook.xml");
    const std::string relations = Member("xl/_rels/workbook.xml.rels");
    if (workbook.empty() || relations.empty()) {
        m_error = "no workbook part";
        return false;
    }
    std::map<std::string, std::string> targets;
    static const std::regex relation("<Relationship Id=\"([^\"]+)\" Type=\"[^\"]+\" Target=\"([^\"]+)\"");
    for (std::sregex_iterator it(relations.begin(), relations.end(), relation), end; it != end; ++it)
        targets[(*it)[1].str()] = "xl/" + (*it)[2].str();

    std::vector<std::string> shared;
    const std::string strings = Member("xl/sharedStrings.xml");
    static const std::regex si("<si>([\\s\\S]*?)</si>");
    for (std::sregex_iterator it(strings.begin(), strings.end(), si), end; it != end; ++it)
        shared.push_back(Texts((*it)[1].str()));

    static const std::regex sheet("<sheet name=\"([^\"]*)\" sheetId=\"[0-9]+\" r:id=\"([^\"]+)\"");
    static const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(?:/>|>([\\s\\S]*?)</c>)");
    static const std::regex value("<v>([^<]*)</v>");
    for (std::sregex_iterator it(workbook.begin(), workbook.end(), sheet), end; it != end; ++it) {
        const std::string name = Unescape((*it)[1].str());
        m_sheetNames.push_back(name);
        const std::string file = targets[(*it)[2].str()];
        m_sheetFiles[name] = file;
        const std::string xml = Member(file);
        auto& cells = m_cells[name];
        for (std::sregex_iterator c(xml.begin(), xml.end(), cell); c != end; ++c) {
            const std::string attributes = (*c)[2].str();
            const std::string body = (*c)[3].str();
            std::smatch v;
            if (attributes.find("t=\"s\"") != std::string::npos
                && std::regex_search(body, v, value)) {
                const std::size_t index = std::stoul(v[1].str());
                cells[(*c)[1].str()] = index < shared.size() ? shared[index] : "";
            } else if (attributes.find("t=\"inlineStr\"") != std::string::npos) {
                cells[(*c)[1].str()] = Texts(body);
            } else if (std::regex_search(body, v, value)) {
                cells[(*c)[1].str()] = v[1].str();
            }
        }
    }
    return true;
}

std::string CXlsxReader::Member(const std::string& name) const
{
    const auto found = m_members.find(name);
    return found == m_members.end() ? std::string() : found->second;
}

std::string CXlsxReader::Cell(const std::string& sheet, const std::string& ref) const
{
    const auto found = m_cells.find(sheet);
    if (found == m_cells.end())
        return {};
    const auto cell = found->second.find(ref);
    return cell == found->second.end() ? std::string() : cell->second;
}

std::string CXlsxReader::SheetXml(const std::string& sheet) const
{
    const auto found = m_sheetFiles.find(sheet);
    return found == m_sheetFiles.end() ? std::string() : Member(found->second);
}
