// 代课统计 as a workbook: a sheet of the range, one per month, numbers as
// numbers and teacher numbers as texts; a failed write leaves an older
// file as it was.
#include "CoverTallyBook.h"

#include "engine/CoverTally.h"
#include "schooldata/Techer.h"
#include "support/FileSizeLimit.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

namespace {

// The result of Parse is not looked at, so the text has to be a valid date.
SSchoolDate D(const char* text)
{
    SSchoolDate date;
    SSchoolDate::Parse(text, date);
    return date;
}

// Period, grade, class and subject are fixed, so records differ just in date, the two teachers and
// the kind.
SCoverRecord Record(const char* date, const std::string& teacher, const std::string& cover, ECoverKind kind)
{
    SCoverRecord record;
    record.date = D(date);
    record.period = 1;
    record.grade = 1;
    record.classNo = 1;
    record.subject = "数学";
    record.teacherId = teacher;
    record.coverId = cover;
    record.kind = kind;
    return record;
}

class CoverTallyBookTest : public ::testing::Test {
protected:
    CoverTallyBookTest()
    {
        school_files::SSchool school;
        school.teachers = {{"017", "王芳", 1990, "女"}, {"023", "李雷", 1990, "男"}};
        folder.Write(CTecher::kFileName, school_files::TeacherFile(school));
    }

    CTempDataFolder out;
    CTempDataFolder folder; // made after `out`: the data folder the teachers are read from
    CScriptedDialog dialog;
};

TEST_F(CoverTallyBookTest, ASheetForTheRangeThenOneAMonth)
{
    const CTecher teachers(dialog);
    // One lesson in February and two in March, all given up by 017. The self-study has no cover,
    // so 023 covers two of the three.
    const std::vector<SCoverRecord> records = {Record("2027-02-26", "017", "023", ECoverKind::Substitute),
                                               Record("2027-03-01", "017", "023", ECoverKind::Substitute),
                                               Record("2027-03-02", "017", "", ECoverKind::SelfStudy)};
    const CCoverTally tally(records, teachers, D("2027-02-15"), D("2027-03-31"));
    const std::string path = (out.Path() / "代课统计.xlsx").string();
    std::string error;
    ASSERT_TRUE(CCoverTallyBook::Write(tally, path, error)) << error;

    CXlsxReader book;
    ASSERT_TRUE(book.Open(path)) << book.Error();
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string> {"合计", "2027年2月", "2027年3月"}));
    EXPECT_EQ(book.Cell("合计", "A1"), "代课统计 2027-02-15 至 2027-03-31");
    // The title is in row 1, the heads in row 3 and the teachers from row 4. The array has five
    // cells, so a sixth head in Heads() needs a sixth cell here.
    const char* const heads[] = {"A3", "B3", "C3", "D3", "E3"};
    for (std::size_t c = 0; c < CCoverTally::Heads().size(); ++c)
        EXPECT_EQ(book.Cell("合计", heads[c]), CCoverTally::Heads()[c]);
    // 017 gave three away, 023 covered two; then the totals.
    EXPECT_EQ(book.Cell("合计", "A4"), "017");
    EXPECT_EQ(book.Cell("合计", "B4"), "王芳");
    EXPECT_EQ(book.Cell("合计", "C4"), "0");
    EXPECT_EQ(book.Cell("合计", "D4"), "3");
    EXPECT_EQ(book.Cell("合计", "A5"), "023");
    EXPECT_EQ(book.Cell("合计", "C5"), "2");
    // Two teachers fill rows 4 and 5, so the totals are in row 6. They differ by the self-study,
    // given up but covered by nobody.
    EXPECT_EQ(book.Cell("合计", "B6"), "合计");
    EXPECT_EQ(book.Cell("合计", "C6"), "2");
    EXPECT_EQ(book.Cell("合计", "D6"), "3");
    EXPECT_EQ(book.Cell("2027年2月", "A1"), "代课统计 2027年2月");
    EXPECT_EQ(book.Cell("2027年2月", "D4"), "1");
    EXPECT_EQ(book.Cell("2027年3月", "D4"), "2");
    // A number is stored as a number, a teacher number as text.
    const std::string xml = book.SheetXml("合计");
    // Gives the opening tag of a cell without its '>', or an empty text if the cell is absent. The
    // quote after ref keeps C5 from matching C50.
    auto cellTag = [&](const std::string& ref) {
        const auto at = xml.find("<c r=\"" + ref + "\"");
        return at == std::string::npos ? std::string() : xml.substr(at, xml.find('>', at) - at);
    };
    EXPECT_EQ(cellTag("C5").find("t=\""), std::string::npos) << cellTag("C5");
    EXPECT_NE(cellTag("A5").find("t=\"s\""), std::string::npos) << cellTag("A5");
}

TEST_F(CoverTallyBookTest, AFailedWriteLeavesTheOlderFile)
{
    const CTecher teachers(dialog);
    const std::vector<SCoverRecord> records(300, Record("2027-03-01", "017", "023", ECoverKind::Substitute));
    const CCoverTally tally(records, teachers, D("2027-01-01"), D("2027-12-31"));
    std::string error;
    // The folder 没有 is not made, so the file cannot be created. rfind from position 0 tests just
    // the beginning of the message; what follows is left open.
    const std::string missing = (out.Path() / "没有" / "a.xlsx").string();
    EXPECT_FALSE(CCoverTallyBook::Write(tally, missing, error));
    EXPECT_EQ(error.rfind("创建文件(" + missing + ")失败", 0), 0u) << error;

    out.WriteBytes("代课统计.xlsx", "the old file");
    const std::string path = out.PathOf("代课统计.xlsx");
    {
        // Under the limit the file can be created but not written in full, hence the other
        // message. It lasts for this block only.
        const CFileSizeLimit limit(2048);
        error.clear();
        EXPECT_FALSE(CCoverTallyBook::Write(tally, path, error));
    }
    EXPECT_EQ(error.rfind("写入文件(" + path + ")失败", 0), 0u) << error;
    EXPECT_EQ(out.ReadBytes("代课统计.xlsx"), "the old file");
    // Same tally and path as in the failed try: once the limit is gone, nothing left by the
    // failure blocks the write.
    EXPECT_TRUE(CCoverTallyBook::Write(tally, path, error)) << error;
}

} // namespace
