#pragma once

#include <string_view>

// Tells whether bytes, fed in order in pieces of any size, are UTF-8 text
// beyond plain ASCII: the mark of a data file saved by an editor in UTF-8
// instead of GBK. Chinese text in GBK is practically never valid UTF-8
// (its lead bytes A1-F7 would each need the continuation bytes 80-BF that
// GBK trail bytes seldom all are), so a file that is valid UTF-8 and holds
// a character beyond ASCII was written in UTF-8.
class CUtf8Scan {
public:
    void Feed(std::string_view bytes);
    // A byte that UTF-8 does not allow there was met: feeding more changes
    // nothing.
    bool IsInvalid() const { return m_bInvalid; }
    // Everything fed is whole UTF-8 and holds at least one character beyond
    // ASCII.
    bool IsUtf8Text() const { return !m_bInvalid && m_nNeed == 0 && m_bBeyondAscii; }

private:
    bool m_bInvalid = false;
    bool m_bBeyondAscii = false;
    int m_nNeed = 0;              // continuation bytes still to come
    unsigned char m_lo = 0x80;    // the range the next continuation byte must be in
    unsigned char m_hi = 0xBF;
};
