// Saves that fail half-way: on a really full disk (a small tmpfs, when the
// tests may mount one) and with writes cut off past a file size limit. The
// old file must stay as it was, nothing half-written may be left beside it,
// the user must be told, and once the fault is gone the same save works.
#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/TextGrid.h"
#include "support/FakeClock.h"
#include "support/FileSizeLimit.h"
#include "support/FullFileSystem.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

enum class EFault { FullDisk, FileSizeLimit };

// Free room left on the full disk, and the size limit: one page, so a save
// of a few pages writes its first page and then fails.
constexpr long kRoom = 4096;

class SaveUnderFault : public testing::TestWithParam<EFault> {
protected:
    void SetUp() override
    {
        if (GetParam() == EFault::FullDisk) {
            m_disk.emplace(m_folder.Path().string(), 1024);
            if (!m_disk->Mounted()) {
                // Mounting needs root: without it the write is cut off by
                // the file size limit instead, so the case still runs.
                std::cout << "[   NOTE   ] " << m_disk->Error()
                          << ": a file size limit stands in for the full disk\n";
                RecordProperty("fault", "file size limit (no tmpfs)");
                m_disk.reset();
            }
        }
        m_folder.CopyExample("small");
        m_folder.Write("COURSE.txt", "<course>\n</course>\n");
    }

    void Arm()
    {
        if (m_disk)
            m_disk->FillLeaving(kRoom);
        else
            m_limit.emplace(kRoom);
    }

    void Disarm()
    {
        if (m_disk)
            m_disk->Unfill();
        else
            m_limit.reset();
    }

    std::unique_ptr<CCourse> LoadCourse()
    {
        auto course = std::make_unique<CCourse>(m_dialog, m_clock);
        EXPECT_TRUE(m_dialog.Silent());
        return course;
    }

    // Every cell of classes 1..classes of grade 1 holds `subject`.
    static void Fill(CCourse& course, int classes, const std::string& subject)
    {
        for (int classNo = 1; classNo <= classes; ++classNo)
            for (int day = 1; day <= 5; ++day)
                for (int period = 1; period <= 7; ++period)
                    course.SetLesson(1, classNo, day, period, "T" + std::to_string(classNo),
                                     subject);
    }

    // The files of the data folder, the filler left out.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            if (entry.path().filename() != ".filler")
                names.insert(entry.path().filename().string());
        return names;
    }

    bool ToldWriteFailed(const std::string& name) const
    {
        const std::string start = "写入文件(" + m_folder.PathOf(name) + ")失败";
        return m_dialog.Reports().size() == 1 && m_dialog.Reports()[0].rfind(start, 0) == 0;
    }

    CTempDataFolder m_folder;
    std::optional<CFullFileSystem> m_disk; // unmounted before the folder goes
    std::optional<CFileSizeLimit> m_limit;
    CScriptedDialog m_dialog;
    CFakeClock m_clock;
};

TEST_P(SaveUnderFault, TimetableSaveKeepsTheOldFile)
{
    auto course = LoadCourse();
    Fill(*course, 20, "数学");
    ASSERT_TRUE(course->Save(false));
    const std::string old = m_folder.ReadBytes("COURSE.txt");
    ASSERT_GT(old.size(), static_cast<std::size_t>(kRoom)); // the new one is twice as long
    const std::set<std::string> files = Files();

    Fill(*course, 40, "语文");
    Arm();
    EXPECT_FALSE(course->Save(false));
    Disarm();
    EXPECT_TRUE(ToldWriteFailed("COURSE.txt")) << testing::PrintToString(m_dialog.Reports());
    EXPECT_EQ(m_folder.ReadBytes("COURSE.txt"), old);
    EXPECT_EQ(Files(), files) << "a half-written file was left behind";

    // The fault gone, the same save gives the complete new file.
    m_dialog.Clear();
    ASSERT_TRUE(course->Save(false));
    auto reread = LoadCourse();
    EXPECT_EQ(reread->GetCount(), 40);
    const CCourse_Element* last = reread->GetTimetableAt(39);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_nClassNo, 40);
    EXPECT_EQ(last->Cell(5, 7).Subject, "语文");
}

TEST_P(SaveUnderFault, BackupThatFailsStopsTheSave)
{
    auto course = LoadCourse();
    Fill(*course, 20, "数学");
    ASSERT_TRUE(course->Save(false));
    const std::string old = m_folder.ReadBytes("COURSE.txt");
    ASSERT_GT(old.size(), static_cast<std::size_t>(kRoom)); // its copy cannot fit
    const std::set<std::string> files = Files();

    Fill(*course, 20, "语文");
    Arm();
    EXPECT_FALSE(course->Save(true));
    Disarm();
    // The reason is the copy's: it could not be written.
    ASSERT_EQ(m_dialog.Reports().size(), 1u);
    EXPECT_EQ(m_dialog.Reports()[0].rfind("保存旧文件失败: 写入文件(" + m_folder.PathOf("COURSE_1.txt") + ")失败: ", 0),
              0u)
        << m_dialog.Reports()[0];
    EXPECT_EQ(m_folder.ReadBytes("COURSE.txt"), old);
    EXPECT_EQ(Files(), files) << "a half-written backup was left behind";

    m_dialog.Clear();
    ASSERT_TRUE(course->Save(true));
    EXPECT_EQ(m_folder.ReadBytes("COURSE_1.txt"), old);
    EXPECT_NE(m_folder.ReadBytes("COURSE.txt"), old);
}

// The copy of the old file fits, the new file does not: the save fails,
// and the copy made for it goes again, so that failed saves do not pile up
// numbered files.
TEST_P(SaveUnderFault, ASaveThatFailsAfterItsBackupLeavesNoBackup)
{
    auto course = LoadCourse();
    Fill(*course, 1, "数学");
    ASSERT_TRUE(course->Save(false));
    const std::string old = m_folder.ReadBytes("COURSE.txt");
    ASSERT_LT(old.size(), static_cast<std::size_t>(kRoom) / 4); // its copy fits
    const std::set<std::string> files = Files();

    Fill(*course, 40, "语文");
    Arm();
    EXPECT_FALSE(course->Save(true));
    Disarm();
    EXPECT_TRUE(ToldWriteFailed("COURSE.txt")) << testing::PrintToString(m_dialog.Reports());
    EXPECT_EQ(m_folder.ReadBytes("COURSE.txt"), old);
    EXPECT_EQ(Files(), files) << "a backup of a save that failed was left behind";
}

TEST_P(SaveUnderFault, GridSectionStoreKeepsTheOldFile)
{
    // The subject-period form stores its grid into KMKCYS.txt this way.
    const std::string path = m_folder.PathOf("KMKCYS.txt");
    const std::string old = m_folder.ReadBytes("KMKCYS.txt");
    const std::set<std::string> files = Files();
    CTextGrid grid(6);
    for (int row = 0; row < 200; ++row) {
        grid.AppendRow("第" + std::to_string(row) + "行");
        for (int column = 1; column < 6; ++column)
            grid.SetCellText(row, column, "Y");
    }
    CInfomation info(m_dialog, grid);
    const std::string start = CGridFileReader::StartTagOf("语文");
    const std::string end = CGridFileReader::EndTagOf("语文");

    Arm();
    EXPECT_FALSE(info.WriteSection(path, "<kmks>", "</kmks>", start, end, CInfomation::kGridRows));
    Disarm();
    EXPECT_TRUE(ToldWriteFailed("KMKCYS.txt")) << testing::PrintToString(m_dialog.Reports());
    EXPECT_EQ(m_folder.ReadBytes("KMKCYS.txt"), old);
    EXPECT_EQ(Files(), files);

    m_dialog.Clear();
    ASSERT_TRUE(info.WriteSection(path, "<kmks>", "</kmks>", start, end, CInfomation::kGridRows));
    CTextGrid again(6);
    ASSERT_TRUE(CInfomation(m_dialog, again).ReadSection(path, start, end));
    EXPECT_EQ(again.GetRowCount(), 200);
    EXPECT_EQ(CInfomation(m_dialog, again).GridRowLines(), info.GridRowLines());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveUnderFault,
                         testing::Values(EFault::FullDisk, EFault::FileSizeLimit),
                         [](const testing::TestParamInfo<EFault>& info) {
                             return info.param == EFault::FullDisk ? std::string("FullDisk")
                                                                   : std::string("FileSizeLimit");
                         });

} // namespace
