#include "foundation/Utf8Scan.h"

void CUtf8Scan::Feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (m_bInvalid)
            return;
        const auto b = static_cast<unsigned char>(c);
        if (m_nNeed > 0) {
            if (b < m_lo || b > m_hi) {
                m_bInvalid = true;
                return;
            }
            --m_nNeed;
            m_lo = 0x80;
            m_hi = 0xBF;
            continue;
        }
        if (b < 0x80)
            continue;
        m_bBeyondAscii = true;
        // The lead bytes and the range of the first continuation byte that
        // keeps the sequence shortest, below U+110000 and off the surrogates.
        if (b >= 0xC2 && b <= 0xDF) {
            m_nNeed = 1;
        } else if (b == 0xE0) {
            m_nNeed = 2;
            m_lo = 0xA0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            m_nNeed = 2;
        } else if (b == 0xED) {
            m_nNeed = 2;
            m_hi = 0x9F;
        } else if (b == 0xF0) {
            m_nNeed = 3;
            m_lo = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            m_nNeed = 3;
        } else if (b == 0xF4) {
            m_nNeed = 3;
            m_hi = 0x8F;
        } else {
            m_bInvalid = true;
        }
    }
}
