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
    if (!reader.Open(m_path)) {
        m_dialog.Report(wug::msg::MissingFile(m_path));
        return EOutcome::Missing;
    }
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
        bool damaged = false;
        while (!damaged) {
            switch (reader.NextRaw(raw)) {
            case CLineReader::EResult::End:
                damaged = true;
                continue;
            case CLineReader::EResult::BadText: // NextRaw does not judge the text
            case CLineReader::EResult::Line:
                break;
            case CLineReader::EResult::TooLong:
                if (inside) {
                    m_dialog.Report(wug::msg::LineTooLong(m_path, reader.LineNumber()));
                    return EOutcome::Unreadable;
                }
                raw.clear(); // not a tag, and not read
                break;
            case CLineReader::EResult::ReadError:
                m_dialog.Report(wug::msg::ReadFailed(m_path));
                return EOutcome::Unreadable;
            }
            m_nLine = reader.LineNumber();
            if (raw == closeTag)
                return EOutcome::Closed;
            if (inside) {
                m_bLineMarked = !CLineReader::Decode(raw, line);
                if (m_bLineMarked) {
                    if (m_eBadText == EBadText::Refuse) {
                        m_dialog.Report(wug::msg::BadEncoding(m_path, reader.LineNumber()));
                        return EOutcome::Unreadable;
                    }
                    line = CGbkCodec::ToUtf8Marked(raw);
                }
                const EStep step = dataLine(line);
                if (step == EStep::StopValid)
                    return EOutcome::StoppedValid;
                if (step == EStep::StopInvalid)
                    return EOutcome::StoppedInvalid;
            }
            if (raw == openTag)
                inside = true;
            ++counter;
            if (counter >= m_lineLimit)
                damaged = true;
        }
        switch (m_dialog.AskDamaged(wug::msg::DamagedFile(m_path))) {
        case EDamageAnswer::Abort:
            return EOutcome::Aborted;
        case EDamageAnswer::Ignore:
            return EOutcome::Ignored;
        case EDamageAnswer::Retry:
            // The clerk may have mended the file meanwhile: open it afresh.
            reset();
            if (!reader.Open(m_path)) {
                m_dialog.Report(wug::msg::MissingFile(m_path));
                return EOutcome::Missing;
            }
            break;
        }
    }
}
