/*
 * Keeps the dated lesson changes in memory, turning file lines into records and back. Load hands a
 * line handler to CDatedFile::Read; the handler answers an empty text for a line it took or the
 * message saying what is wrong, and one refused line empties the whole table. Format writes the
 * same nine fields in the order Load reads them, so the two must change together. Store refuses
 * while the table is not valid, which protects a file that was not fully read.
 */
#include "schooldata/CoverRecords.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/UserDialog.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/DatedFile.h"

#include <algorithm>
#include <array>

namespace {

struct SKindWord {
    ECoverKind kind;
    const char* word;
};
// KindText, ParseKind and KindList all work from this table. A new kind needs a row here, or
// Format would write an empty kind that Load refuses.
constexpr std::array<SKindWord, 3> kKindWords {{
    {ECoverKind::Substitute, "代课"},
    {ECoverKind::Exchange, "调课"},
    {ECoverKind::SelfStudy, "自习"},
}};

bool AllDigits(const std::string& text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string KindList()
{
    std::string known;
    for (const SKindWord& word : kKindWords)
        known += (known.empty() ? "" : "、") + std::string(word.word);
    return known;
}

std::string GradeNames()
{
    std::string known;
    for (const std::string& name : wug::SplitList(wug::GradeList))
        known += (known.empty() ? "" : "、") + name;
    return known;
}

} // namespace

std::string CCoverRecords::KindText(ECoverKind kind)
{
    for (const SKindWord& word : kKindWords)
        if (word.kind == kind)
            return word.word;
    return {};
}

bool CCoverRecords::ParseKind(const std::string& text, ECoverKind& kind)
{
    for (const SKindWord& word : kKindWords)
        if (text == word.word) {
            kind = word.kind;
            return true;
        }
    return false;
}

// The grade is a position in the grade list counted from 1, so grade 2 takes names[1]. GradeOf
// walks the same list, which keeps the two the reverse of each other.
std::string CCoverRecords::GradeText(int grade)
{
    const auto names = wug::SplitList(wug::GradeList);
    return grade >= 1 && grade <= wug::kGradeCount ? names[static_cast<std::size_t>(grade - 1)]
                                                   : std::string();
}

int CCoverRecords::GradeOf(const std::string& name)
{
    const auto names = wug::SplitList(wug::GradeList);
    for (int grade = 1; grade <= wug::kGradeCount; ++grade)
        if (!name.empty() && names[static_cast<std::size_t>(grade - 1)] == name)
            return grade;
    return 0;
}

CCoverRecords::CCoverRecords(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CCoverRecords::Load()
{
    m_Records.clear();
    const auto outcome = CDatedFile::Read(
        m_dialog, kFile, kFileName, kLineLimit, [&] { m_Records.clear(); },
        [&](const CFieldLineFile::SLine& line) -> std::string {
            // The other lesson is the last field and may be left out.
            if (line.fields.size() < kFile.FieldCount() - 1)
                return wug::msg::FieldCount(kFile.FieldCount(), line.fields.size());
            SCoverRecord record;
            const std::string date = CDatedFile::Field(line, 0);
            if (!SSchoolDate::Parse(date, record.date))
                return wug::msg::BadDate("日期", date);
            const std::string period = CDatedFile::Field(line, 1);
            if (!CDatedFile::ReadPeriod(period, record.period))
                return wug::msg::BadPeriod(period, wug::kPeriodCount);
            const std::string grade = CDatedFile::Field(line, 2);
            record.grade = GradeOf(grade);
            if (record.grade == 0)
                return wug::msg::UnknownGrade(grade, GradeNames());
            const std::string classNo = CDatedFile::Field(line, 3);
            // The order of the tests matters: std::stoi throws on text without a number or one too
            // large for int, and digits only, at most four of them, keep it to 9999. "0" is
            // refused, "04" is class 4.
            if (!AllDigits(classNo) || classNo.size() > 4 || std::stoi(classNo) < 1)
                return wug::msg::BadClassNumber(classNo);
            record.classNo = std::stoi(classNo);
            record.subject = CDatedFile::Field(line, 4);
            if (record.subject.empty())
                return wug::msg::EmptyField("科目");
            record.teacherId = CDatedFile::Field(line, 5);
            if (record.teacherId.empty())
                return wug::msg::EmptyField("教师编号");
            const std::string cover = CDatedFile::Field(line, 6);
            if (cover.empty())
                return wug::msg::EmptyField("代课教师编号");
            // An empty field was refused just above, so a missing entry is told apart from the "-"
            // that states there is no covering teacher. In memory both the empty text and nothing
            // else mean none.
            record.coverId = cover == kNoTeacher ? std::string() : cover;
            const std::string kind = CDatedFile::Field(line, 7);
            if (!ParseKind(kind, record.kind))
                return wug::msg::UnknownCoverKind(kind, KindList());
            const std::string other = CDatedFile::Field(line, 8);
            if (record.kind == ECoverKind::Exchange) {
                if (other.empty())
                    return wug::msg::ExchangeWithoutOther(kind);
                // For "2027-03-10,2" the text before the first comma is the date and the rest the
                // period. Blanks after the comma are not removed, so "2027-03-10, 2" is refused by
                // ReadPeriod.
                const auto comma = other.find(',');
                if (comma == std::string::npos
                    || !SSchoolDate::Parse(other.substr(0, comma), record.otherDate)
                    || !CDatedFile::ReadPeriod(other.substr(comma + 1), record.otherPeriod))
                    return wug::msg::BadOtherLesson(other);
            } else if (!other.empty()) {
                return wug::msg::OtherLessonNotExpected(kind, other);
            }
            // Only 自习 may go without a covering teacher; the other kinds need one to take the
            // lesson.
            if (record.kind != ECoverKind::SelfStudy && record.coverId.empty())
                return wug::msg::CoverTeacherMissing(kind);
            if (record.coverId == record.teacherId)
                return wug::msg::CoverTeacherSame(record.teacherId);
            record.line = line.lineNumber;
            m_Records.push_back(std::move(record));
            return {};
        });
    m_bPresent = outcome.present;
    m_bValid = outcome.valid;
    // The handler has already stored the good lines before and after a refused one, so they are
    // dropped here.
    if (!m_bValid)
        m_Records.clear();
}

bool CCoverRecords::Replace(std::size_t index, SCoverRecord record)
{
    if (index >= m_Records.size())
        return false;
    m_Records[index] = std::move(record);
    return true;
}

// Later records move down by one, so indexes and pointers obtained earlier, such as those from On,
// no longer fit.
bool CCoverRecords::Remove(std::size_t index)
{
    if (index >= m_Records.size())
        return false;
    m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// A 调课 from 2027-03-09 period 3 to 2027-03-10 period 2 gives on the 9th period 3, owned by
// `teacherId` and taught by `coverId`, and on the 10th period 2 with the two swapped and `moved`
// set.
std::vector<SRecordLesson> SCoverRecord::ChangesOn(const SSchoolDate& on) const
{
    std::vector<SRecordLesson> changes;
    // The lesson at (date, period): the cover teaches it, or for 调课 the
    // partner his own lesson; 自习 leaves it without a teacher.
    if (date == on)
        changes.push_back({period, teacherId,
                           kind == ECoverKind::SelfStudy ? std::string() : coverId, false});
    // The other half of an exchange: the record's teacher takes the
    // partner's place then.
    if (kind == ECoverKind::Exchange && otherDate == on)
        changes.push_back({otherPeriod, coverId, teacherId, true});
    return changes;
}

// Only the record's own date counts here; an exchange whose other lesson falls on `date` is found
// through ChangesOn. The pointers lead into m_Records and hold only until the table changes.
std::vector<const SCoverRecord*> CCoverRecords::On(const SSchoolDate& date) const
{
    std::vector<const SCoverRecord*> found;
    for (const SCoverRecord& record : m_Records)
        if (record.date == date)
            found.push_back(&record);
    return found;
}

// One record can give two faults, one for each teacher. An empty `coverId` means no teacher and is
// not looked up.
std::vector<CCoverRecords::SFault>
CCoverRecords::Faults(const std::set<std::string>& knownTeachers) const
{
    std::vector<SFault> faults;
    for (const SCoverRecord& record : m_Records) {
        if (!knownTeachers.count(record.teacherId))
            faults.emplace_back(record.line, wug::msg::UnknownTeacher(record.teacherId));
        if (!record.coverId.empty() && !knownTeachers.count(record.coverId))
            faults.emplace_back(record.line, wug::msg::UnknownTeacher(record.coverId));
    }
    return faults;
}

// Grades must be 1 to 6, as GradeText gives an empty name for others and Load refuses that. The
// ninth field is filled for 调课 alone, since Load refuses it with any other kind.
std::string CCoverRecords::Format(const std::vector<SCoverRecord>& records)
{
    std::vector<std::vector<std::string>> rows;
    for (const SCoverRecord& record : records) {
        const std::string other = record.kind == ECoverKind::Exchange
            ? record.otherDate.Text() + "," + std::to_string(record.otherPeriod)
            : std::string();
        rows.push_back({record.date.Text(), std::to_string(record.period), GradeText(record.grade),
                        std::to_string(record.classNo), record.subject, record.teacherId,
                        record.coverId.empty() ? std::string(kNoTeacher) : record.coverId,
                        KindText(record.kind), other});
    }
    return kFile.Format(rows);
}

// An absent file leaves the table valid, so the first Store can write it. After a refused file,
// SetRecords makes the table valid again.
bool CCoverRecords::Store() const
{
    if (!m_bValid) {
        m_dialog.Report(wug::msg::PartlyRead(CDataFolder::PathOf(kFileName)));
        return false;
    }
    return CTextFileWriter::Write(m_dialog, CDataFolder::PathOf(kFileName), Format(m_Records));
}
