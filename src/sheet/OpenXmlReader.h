#pragma once

#include "SheetData.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CSheetBuilder;
class CZipPackage;
class IXmlPartHandler;

// Reads the worksheets of an Office Open XML workbook (.xlsx, as Excel,
// WPS and LibreOffice write it, transitional or strict): the workbook's
// list of sheets, its relationships, the shared strings and each
// worksheet's cells. Chart sheets are skipped.
class COpenXmlReader {
public:
    // `file` names the workbook in messages.
    COpenXmlReader(std::string file, CZipPackage& package, CSheetBuilder& builder);

    bool Read(std::string& error);

    struct SSheetEntry {
        std::string name;
        std::string relationId;
    };
    struct SRelation {
        std::string type; // the last part of the relationship type ("worksheet")
        std::string target; // the member in the package
    };

private:
    bool FindWorkbookPart(std::string& error);
    bool ReadWorkbook(std::string& error);
    bool ReadRelations(const std::string& part, std::map<std::string, SRelation>& relations,
                       std::string& error);
    bool ReadSharedStrings(std::string& error);
    bool ReadWorksheet(const std::string& name, const std::string& part, std::string& error);
    // Streams a part through a handler; a missing part is an error when
    // `required`. False with `error` naming the part.
    bool ParsePart(const std::string& part, IXmlPartHandler& handler, bool required,
                   std::string& error);

    std::string Damaged(const std::string& what) const;

    std::string m_file;
    CZipPackage& m_package;
    CSheetBuilder& m_builder;
    std::string m_workbookPart;
    std::vector<SSheetEntry> m_sheets;
    std::map<std::string, SRelation> m_relations;
    std::vector<std::string> m_sharedStrings;
};
