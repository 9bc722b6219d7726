#include "foundation/TaggedFileReader.h"

#include "foundation/GbkCodec.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"

#include <utility>

CTaggedFileReader::CTaggedFileReader(IUserDialog& dialog, std::string path, std::string openTag,
                                     std::string closeTag, int lineLimit, EBadText badText)
    : m_dialog(dialog)
    , m_path(std::move(path))
    , m_openTag(std::move(openTag))
    , m_closeTag(std::move(closeTag))
    , m_lineLimit(lineLimit)
    , m_eBadText(badText)
{
}

bool CTaggedFileReader::IsValidOutcome(EOutcome outcome)
{
    return outcome == EOutcome::Closed || outcome == EOutcome::StoppedValid
        || outcome == EOutcome::Ignored;
}

CTaggedFileReader::EOutcome CTaggedFileReader::Read(
    const std::function<void()>& reset, const std::function<EStep(const std::string&)>& dataLine)
{
    reset();
    CLineReader reader;
    // What the file cannot be read for: said, and the reading ends.
    auto opened = [&] { return reader.Open(m_path, m_dialog); };
    auto notOpened = [&] { return reader.IsAbsent() ? EOutcome::Missing : EOutcome::Unreadable; };
    if (!opened())
        return notOpened();
    // The tags are compared with the bytes on disk, so that lines outside
    // the tags are never decoded: what the reader skips cannot refuse it.
    std::string openTag;
    std::string closeTag;
    CGbkCodec::FromUtf8(m_openTag, openTag);
    CGbkCodec::FromUtf8(m_closeTag, closeTag);
    for (;;) { // one pass per Retry
        int counter = 1;
        bool inside = false;
        std::string raw;
        std::string line;
        int damagedLine = 0;
        std::string damage;
        bool damaged = false;
        while (!damaged) {
            const CLineReader::EResult result = reader.NextRaw(raw);
            if (result == CLineReader::EResult::End) {
                // A last line without its line end is where the file was
                // cut: name it, since its record may have lost fields.
                damage = reader.LineNumber() > 0 && !reader.LastLineEnded()
                    ? wug::msg::CutLine(reader.LineNumber(), wug::msg::NoCloseTag(m_closeTag))
                    : wug::msg::MissingCloseTag(m_closeTag);
                damaged = true;
                continue;
            }
            if (result == CLineReader::EResult::ReadError
                || (result == CLineReader::EResult::TooLong && inside)) {
                m_dialog.Report(reader.Refusal(result));
                return EOutcome::Unreadable;
            }
            if (result == CLineReader::EResult::TooLong)
                raw.clear(); // not a tag, and not read
            m_nLine = reader.LineNumber();
            if (raw == closeTag) {
                if (inside)
                    return EOutcome::Closed;
                // A file without its opening tag holds none of its data
                // where this reader looks for it.
                damagedLine = m_nLine;
                damage = wug::msg::MissingOpenTag(m_openTag);
                damaged = true;
                continue;
            }
            if (inside) {
                const CLineReader::EResult decoded = reader.DecodeLine(raw, line);
                m_bLineMarked = decoded == CLineReader::EResult::BadText;
                if (decoded != CLineReader::EResult::Line) {
                    if (m_bLineMarked && reader.LastLineCutInACharacter(raw)) {
                        damage = wug::msg::CutLine(m_nLine, wug::msg::NoCloseTag(m_closeTag));
                        damaged = true;
                        continue;
                    }
                    if (!m_bLineMarked || m_eBadText == EBadText::Refuse) {
                        m_dialog.Report(reader.Refusal(decoded));
                        return EOutcome::Unreadable;
                    }
                    line = CGbkCodec::ToUtf8Marked(raw);
                }
                m_Damage.clear();
                const EStep step = dataLine(line);
                if (step == EStep::StopValid)
                    return EOutcome::StoppedValid;
                if (step == EStep::StopInvalid)
                    return EOutcome::StoppedInvalid;
                if (step == EStep::Damaged) {
                    // A last line without its line end was cut short:
                    // that, not what it lacks, is what is wrong.
                    const bool cut = !reader.LastLineEnded();
                    damagedLine = cut ? 0 : m_nLine;
                    damage = cut ? wug::msg::CutLine(m_nLine, wug::msg::NoCloseTag(m_closeTag))
                                 : m_Damage;
                    damaged = true;
                    continue;
                }
            }
            if (raw == openTag)
                inside = true;
            ++counter;
            if (counter >= m_lineLimit) {
                damage = wug::msg::LineLimitReached(m_lineLimit - 1, m_closeTag);
                damaged = true;
            }
        }
        switch (m_dialog.AskDamaged(wug::msg::DamagedFile(m_path, damagedLine, damage))) {
        case EDamageAnswer::Abort:
            return EOutcome::Aborted;
        case EDamageAnswer::Ignore:
            return EOutcome::Ignored;
        case EDamageAnswer::Retry:
            // The clerk may have mended the file meanwhile: open it afresh.
            reset();
            if (!opened())
                return notOpened();
            break;
        }
    }
}
