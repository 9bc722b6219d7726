#pragma once

#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sheet_test {

// Columns of the days and rows of the periods on a timetable sheet: the
// heads in row 3, periods 1 to 4 in rows 4 to 7, the midday gap in row 8,
// periods 5 to 7 in rows 9 to 11.
inline std::string CellRef(int day, int period)
{
    const int row = period <= 4 ? 3 + period : 4 + period;
    return std::string(1, static_cast<char>('A' + day)) + std::to_string(row);
}

// A school of two 初一 classes and one 初二 class, three teachers (two of
// the same name), and a timetable with a few lessons.
class SheetTest : public ::testing::Test {
protected:
    SheetTest()
    {
        school.classes = {2, 1, 0, 0, 0, 0};
        school.lessons["数学"] = {5, 5, 5, 5, 5, 5, 5, 5};
        school.lessons["语文"] = {6, 6, 6, 6, 6, 6, 6, 6};
        school.teachers = {{"T1", "王芳", 1990, "女"}, {"T2", "张伟", 1990, "男"},
                           {"T3", "张伟", 1985, "男"}};
        school_files::WriteSchool(folder, school);
        folder.Write(CCourse::kFileName, school_files::kEmptyTimetable);
        course = std::make_unique<CCourse>(dialog, clock);
    }

    void Fill()
    {
        course->SetLesson(1, 1, 1, 1, "T1", "语文");
        course->SetLesson(1, 1, 3, 5, "T2", "数学");
        course->SetLesson(1, 2, 1, 1, "T2", "数学");
        course->SetLesson(1, 2, 5, 7, "T3", "语文");
        course->SetLesson(2, 1, 2, 4, "T1", "语文");
        course->SetLesson(2, 1, 4, 6, "T9", "音乐"); // a number without a record
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    CFakeClock clock;
    school_files::SSchool school;
    std::unique_ptr<CCourse> course;
};

} // namespace sheet_test
