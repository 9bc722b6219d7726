#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "WorkbookReader.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The current year of the imports here.
constexpr int kYear = 2026;

// A file's text as CSchoolDataFiles gives it: UTF-8 with LF line ends.
std::string FileText(const CTempDataFolder& folder, ESchoolFile file)
{
    std::string text = folder.ReadUtf8(CSchoolDataFiles::FileName(file));
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    return lf;
}

// The school's data written as a workbook and read back with nothing to
// fall back on (a folder without files) gives every file as it was, byte
// for byte: the constraint levels, the row of the empty subject and the
// teacher numbers stored as text included.
TEST(SchoolBookTest, ExampleSchoolsReadBackFromTheirWorkbookUnchanged)
{
    for (const char* school : {"school", "small"}) {
        SCOPED_TRACE(school);
        CTempDataFolder folder;
        folder.CopyExample(school);
        CScriptedDialog dialog;
        SSchoolData data;
        const auto states = CSchoolDataFiles::ReadAll(dialog, data);
        for (auto state : states)
            ASSERT_EQ(state, CSchoolDataFiles::EReadState::Read);

        const std::string path = folder.PathOf("学校.xlsx");
        std::string error;
        ASSERT_TRUE(CSchoolBookWriter::Write(data, path, error)) << error;
        SWorkbookData book;
        ASSERT_TRUE(CWorkbookReader::Read(path, book, error)) << error;

        const SSchoolData nothing;
        CSchoolBookReader reader(nothing, kYear);
        reader.Read(book);
        ASSERT_TRUE(reader.Problems().empty())
            << SImportProblem::ListText(reader.Problems(), 10);
        // A sheet for every file the school has (the small school has no
        // double lesson table, no teacher day caps and no exclusive teachers:
        // no 连堂, no 教师日课量, no 教师互斥).
        std::size_t files = 0;
        for (ESchoolFile file : kSchoolFiles)
            files += data.Has(file) ? 1 : 0;
        EXPECT_EQ(files, std::string(school) == "school" ? kSchoolFiles.size() : kSchoolFiles.size() - 3);
        EXPECT_EQ(reader.Sheets().size(), files);
        for (ESchoolFile file : kSchoolFiles)
            EXPECT_EQ(CSchoolDataFiles::Text(file, reader.Data()), FileText(folder, file))
                << CSchoolDataFiles::FileName(file);

        // Against the folder itself nothing changes.
        CSchoolBookReader again(data, kYear);
        again.Read(book);
        const CImportPlan plan(data, states, again.Data());
        EXPECT_FALSE(plan.HasChanges()) << plan.Describe();
    }
}

// An import that cannot write one of its files leaves the folder as it
// was: the files written before it get their old bytes back.
TEST(SchoolBookTest, AnImportThatCannotWriteAFileChangesNone)
{
    CTempDataFolder folder;
    folder.CopyExample("small");
    CScriptedDialog dialog;
    SSchoolData data;
    const auto states = CSchoolDataFiles::ReadAll(dialog, data);
    const std::string teachersBefore = folder.ReadBytes("JSDAWH.txt");

    // Teachers and class counts change; the class counts' file cannot be
    // replaced (a folder stands in its place once the plan is made).
    SSchoolData changed = data;
    changed.teachers->push_back({"999", "新老师", "1990", "女"});
    changed.classes->counts[0] = 2;
    changed.classes->texts[0] = "2";
    const CImportPlan plan(data, states, changed);
    ASSERT_EQ(plan.ChangedFiles().size(), 2u) << plan.Describe();
    const auto first = plan.ChangedFiles().front();
    ASSERT_EQ(first, ESchoolFile::ClassCounts);
    // The teachers' file is written second: make the class counts' write
    // succeed and the teachers' fail by putting a folder in its place.
    std::filesystem::remove(folder.Path() / "JSDAWH.txt");
    std::filesystem::create_directory(folder.Path() / "JSDAWH.txt");
    const std::string classesBefore = folder.ReadBytes("BJSWH.txt");
    EXPECT_FALSE(plan.Write(dialog));
    EXPECT_EQ(folder.ReadBytes("BJSWH.txt"), classesBefore);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "JSDAWH.txt"));
    EXPECT_FALSE(dialog.Reports().empty());

    // With the file back, the same plan writes both.
    std::filesystem::remove(folder.Path() / "JSDAWH.txt");
    folder.WriteBytes("JSDAWH.txt", teachersBefore);
    EXPECT_TRUE(plan.Write(dialog));
    EXPECT_NE(folder.ReadBytes("BJSWH.txt"), classesBefore);
    EXPECT_NE(folder.ReadBytes("JSDAWH.txt"), teachersBefore);
}

} // namespace
