/*
 * Turns a wanted text into a legal sheet name by working on whole characters, not bytes, so that
 * cutting does not split a UTF-8 sequence. It then tries numbered suffixes until the case-folded
 * result is new to the set. A name handed out stays in the set, so the result depends on the order
 * of the calls.
 */
#include "SheetNames.h"

#include <vector>

namespace {

// The UTF-8 text split into its characters (a malformed byte stands alone).
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xE8 starts three bytes, while a stray 0x80 counts as
        // one. A sequence cut off by the end of the text is taken byte by byte.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > text.size())
            length = 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string Folded(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Join(const std::vector<std::string>& characters, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < characters.size(); ++i)
        out += characters[i];
    return out;
}

} // namespace

std::string CSheetNames::Take(const std::string& wanted)
{
    std::vector<std::string> characters;
    for (std::string c : Characters(wanted)) {
        if (c.size() == 1 && std::string("[]:*?/\\").find(c[0]) != std::string::npos)
            c = "_";
        else if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20)
            c = " ";
        characters.push_back(c);
    }
    // An apostrophe may not open or close a name.
    for (auto& c : characters)
        if (c == "'" && (&c == &characters.front() || &c == &characters.back()))
            c = "_";
    if (characters.empty())
        characters.push_back("_");

    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? std::string() : "(" + std::to_string(n) + ")";
        // The suffix is ASCII, so its bytes are its characters: "(2)" leaves room for 28 of 31.
        const std::size_t room = static_cast<std::size_t>(kMaxLength) - suffix.size();
        std::vector<std::string> kept(characters.begin(),
                                      characters.begin()
                                          + static_cast<std::ptrdiff_t>(std::min(room, characters.size())));
        // Shortening must not leave an apostrophe at the end either.
        while (!kept.empty() && kept.back() == "'")
            kept.pop_back();
        const std::string name = Join(kept, kept.size()) + suffix;
        // The insertion both tests and reserves the name: after "Sheet", a wanted "sheet" fails
        // here and comes out as "sheet(2)".
        if (m_taken.insert(Folded(name)).second)
            return name;
    }
}
