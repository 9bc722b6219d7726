#pragma once

#include "timetable/CoverPageWords.h"
#include "timetable/DatedChanges.h"

#include <string>

class IDrawSurface;

// 代课通知单: one page for each teacher who teaches a changed lesson of a
// date, with the school, the date, his lessons (period, class, subject,
// whose lesson, the kind of change) and a line for his signature.
class CCoverNoticePage {
public:
    static constexpr const char* kTitle = "代课通知单";
    static constexpr const char* kSignature = "签名";

    // Every teacher's notice, one page each in the order of the teachers'
    // first lesson; gives the number of pages (0 when the date has no
    // change anyone teaches).
    static int Draw(IDrawSurface& surface, const std::string& school, const CDatedChanges& changes,
                    const wug::coverwords::NameOf& nameOf, int pageWidth, int pageHeight);
    // One teacher's notice on `page`; false, drawing nothing, when he
    // teaches no changed lesson that date.
    static bool DrawOne(IDrawSurface& surface, const std::string& school,
                        const CDatedChanges& changes, const std::string& teacherId,
                        const wug::coverwords::NameOf& nameOf, int pageWidth, int pageHeight,
                        int page);
};
