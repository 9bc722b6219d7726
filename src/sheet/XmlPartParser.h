#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a reader of one XML part does with its elements. Names are local
// names: a prefix ("x:c") is dropped, so that the transitional and strict
// namespaces and the prefixes of Excel, WPS and LibreOffice read alike.
class IXmlPartHandler {
public:
    virtual ~IXmlPartHandler() = default;
    // `attributes` holds name, value pairs ending with nullptr. False stops
    // the parse (the handler keeps its reason).
    virtual bool StartElement(std::string_view name, const char** attributes) = 0;
    virtual bool EndElement(std::string_view name) = 0;
    // A piece of an element's text; one text may come in several pieces.
    virtual bool Text(std::string_view text) = 0;
};

// Streams one XML part through expat into a handler, chunk by chunk. A
// document type declaration is refused: no part of a workbook has one, and
// entities could make a small part expand without end.
class CXmlPartParser {
public:
    explicit CXmlPartParser(IXmlPartHandler& handler);
    ~CXmlPartParser();
    CXmlPartParser(const CXmlPartParser&) = delete;
    CXmlPartParser& operator=(const CXmlPartParser&) = delete;

    // False when the XML is wrong or the handler stopped.
    bool Feed(const char* data, std::size_t size);
    // Ends the document; false when it is incomplete.
    bool Finish();

    // Whether the handler stopped the parse (rather than the XML being wrong).
    bool StoppedByHandler() const { return m_stopped; }
    // The line the parse stopped at.
    long Line() const;

    // The value of the attribute of that local name, or nullptr.
    static const char* Attribute(const char** attributes, std::string_view name);
    static std::string_view LocalName(std::string_view name);

private:
    static void OnStart(void* self, const char* name, const char** attributes);
    static void OnEnd(void* self, const char* name);
    static void OnText(void* self, const char* text, int length);
    static void OnDoctype(void* self, const char* name, const char* systemId,
                          const char* publicId, int hasInternalSubset);
    void Stop(bool byHandler);

    IXmlPartHandler& m_handler;
    void* m_parser;
    bool m_stopped = false;
    bool m_failed = false;
};
