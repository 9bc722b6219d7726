#include "XmlPartParser.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace {

XML_Parser ExpatOf(void* parser)
{
    return static_cast<XML_Parser>(parser);
}

} // namespace

CXmlPartParser::CXmlPartParser(IXmlPartHandler& handler)
    : m_handler(handler)
    , m_parser(XML_ParserCreate(nullptr))
{
    if (!m_parser)
        return;
    XML_Parser parser = ExpatOf(m_parser);
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
}

CXmlPartParser::~CXmlPartParser()
{
    if (m_parser)
        XML_ParserFree(ExpatOf(m_parser));
}

bool CXmlPartParser::Feed(const char* data, std::size_t size)
{
    if (!m_parser || m_failed)
        return false;
    while (size > 0) {
        const std::size_t piece = size > INT_MAX ? INT_MAX : size;
        if (XML_Parse(ExpatOf(m_parser), data, static_cast<int>(piece), XML_FALSE)
                != XML_STATUS_OK
            || m_failed) {
            m_failed = true;
            return false;
        }
        data += piece;
        size -= piece;
    }
    return true;
}

bool CXmlPartParser::Finish()
{
    if (!m_parser || m_failed)
        return false;
    if (XML_Parse(ExpatOf(m_parser), "", 0, XML_TRUE) != XML_STATUS_OK || m_failed) {
        m_failed = true;
        return false;
    }
    return true;
}

long CXmlPartParser::Line() const
{
    return m_parser ? static_cast<long>(XML_GetCurrentLineNumber(ExpatOf(m_parser))) : 0;
}

std::string_view CXmlPartParser::LocalName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* CXmlPartParser::Attribute(const char** attributes, std::string_view name)
{
    for (; attributes && attributes[0]; attributes += 2)
        if (LocalName(attributes[0]) == name)
            return attributes[1];
    return nullptr;
}

void CXmlPartParser::Stop(bool byHandler)
{
    if (m_failed)
        return;
    m_failed = true;
    m_stopped = byHandler;
    XML_StopParser(ExpatOf(m_parser), XML_FALSE);
}

void CXmlPartParser::OnStart(void* self, const char* name, const char** attributes)
{
    auto* parser = static_cast<CXmlPartParser*>(self);
    if (!parser->m_failed && !parser->m_handler.StartElement(LocalName(name), attributes))
        parser->Stop(true);
}

void CXmlPartParser::OnEnd(void* self, const char* name)
{
    auto* parser = static_cast<CXmlPartParser*>(self);
    if (!parser->m_failed && !parser->m_handler.EndElement(LocalName(name)))
        parser->Stop(true);
}

void CXmlPartParser::OnText(void* self, const char* text, int length)
{
    auto* parser = static_cast<CXmlPartParser*>(self);
    if (!parser->m_failed && length > 0
        && !parser->m_handler.Text({text, static_cast<std::size_t>(length)}))
        parser->Stop(true);
}

void CXmlPartParser::OnDoctype(void* self, const char*, const char*, const char*, int)
{
    static_cast<CXmlPartParser*>(self)->Stop(false);
}
