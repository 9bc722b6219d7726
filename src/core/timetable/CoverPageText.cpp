/*
 * Measures text by its GBK byte count and uses that width to centre a line across a page.
 */
#include "timetable/CoverPageText.h"

#include "foundation/GbkCodec.h"

namespace wug::coverpage {

int TextWidth(const std::string& text, const SFont& font)
{
    // 代课通知单 is 10 bytes, so at height 100 it measures 10 * 100 / 2 = 500.
    return static_cast<int>(CGbkCodec::GbkForm(text).size()) * font.height / 2;
}

void CentredText(IDrawSurface& surface, const std::string& text, const SFont& font, int pageWidth,
                 int y)
{
    surface.Save();
    surface.SelectFont(font);
    surface.Text((pageWidth - TextWidth(text, font)) / 2, y, text);
    surface.Restore();
}

} // namespace wug::coverpage
