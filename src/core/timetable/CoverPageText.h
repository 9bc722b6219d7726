#pragma once

#include "timetable/DrawSurface.h"

#include <string>

// Placing the lines of the cover pages: titles centred, text measured in
// GBK bytes as the timetable pages measure it (a Chinese character is two
// bytes, about as wide as the font is high).
namespace wug::coverpage {

inline const SFont kTitleFont {"楷体_GB2312", 100, 800, false};
inline const SFont kLineFont {"宋体", 60, 400, false};
inline const SFont kSmallFont {"宋体", 50, 400, false};

// About how wide `text` stands in `font`.
int TextWidth(const std::string& text, const SFont& font);
// Writes `text` in `font`, centred across a page `pageWidth` wide.
void CentredText(IDrawSurface& surface, const std::string& text, const SFont& font, int pageWidth,
                 int y);

} // namespace wug::coverpage
