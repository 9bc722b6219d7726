#pragma once

#include "support/FakeClock.h"
#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace course_test {

using namespace school_files;

// Every class timetable in array order, one text per used cell
// ("g#c d,p teacher#subject mark"), to compare whole grids.
inline std::vector<std::string> Snapshot(const CCourse& course, bool withMarks = true)
{
    std::vector<std::string> cells;
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* e = course.GetTimetableAt(i);
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 7; ++period) {
                const SCourseCell& c = e->Cell(day, period);
                std::string text = std::to_string(e->m_nGradeNo) + "#" + std::to_string(e->m_nClassNo)
                    + " " + std::to_string(day) + "," + std::to_string(period) + " " + c.TeacherId
                    + "#" + c.Subject;
                if (withMarks)
                    text += " " + std::to_string(c.Mark);
                cells.push_back(text);
            }
    }
    return cells;
}

// A school of a few classes, with teachers and no binding constraint, and
// an empty COURSE.txt; tests change `school` before calling Build.
class CourseTest : public ::testing::Test {
protected:
    CourseTest()
    {
        school.classes = {2, 1, 0, 0, 0, 0};
        school.lessons["数学"] = {5, 5, 5, 5, 5, 5, 5, 5};
        school.lessons["英语"] = {4, 4, 4, 4, 4, 4, 4, 4};
        school.lessons["语文"] = {6, 6, 6, 6, 6, 6, 6, 6};
        school.lessons["体育"] = {2, 2, 2, 2, 2, 2, 2, 2};
        school.lessons["音乐"] = {1, 1, 1, 1, 1, 1, 1, 1};
        school.teachers = {{"T1", "王芳", 1990, "女"}, {"T2", "李雷", 1990, "男"},
                           {"T3", "张伟", 1990, "男"}};
    }

    std::unique_ptr<CCourse> Build(const std::string& timetable = kEmptyTimetable)
    {
        WriteSchool(folder, school);
        folder.Write(CCourse::kFileName, timetable);
        dialog.Clear();
        return std::make_unique<CCourse>(dialog, clock);
    }

    static CCourse_Element& Timetable(CCourse& course, int grade, int classNo)
    {
        CCourse_Element* element = nullptr;
        if (!course.FindTimetable(grade, classNo, element))
            throw std::runtime_error("no timetable");
        return *element;
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
    CFakeClock clock;
    SSchool school;
};

} // namespace course_test
