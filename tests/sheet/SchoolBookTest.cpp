#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "WorkbookReader.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
        CSchoolBookReader reader(nothing);
        reader.Read(book);
        ASSERT_TRUE(reader.Problems().empty())
            << SImportProblem::ListText(reader.Problems(), 10);
        EXPECT_EQ(reader.Sheets().size(), kSchoolFiles.size());
        for (ESchoolFile file : kSchoolFiles)
            EXPECT_EQ(CSchoolDataFiles::Text(file, reader.Data()), FileText(folder, file))
                << CSchoolDataFiles::FileName(file);

        // Against the folder itself nothing changes.
        CSchoolBookReader again(data);
        again.Read(book);
        const CImportPlan plan(data, states, again.Data());
        EXPECT_FALSE(plan.HasChanges()) << plan.Describe();
    }
}

} // namespace
