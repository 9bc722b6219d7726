#include "ExportCommand.h"

#include "GradeArgument.h"
#include "timetable/LessonTally.h"

#include "PageDrawing.h"
#include "PageFoot.h"
#include "PdfExport.h"

#include "foundation/DataFolder.h"
#include "foundation/SystemClock.h"
#include "foundation/TextRules.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <ostream>

CExportCommand::CExportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

int CExportCommand::Run()
{
    const int choices = (m_options.classChoice ? 1 : 0) + (m_options.gradeChoice ? 1 : 0)
        + (m_options.teacherChoice ? 1 : 0) + (m_options.allClasses ? 1 : 0)
        + (m_options.allTeachers ? 1 : 0);
    if (!m_options.pdfFile || choices != 1) {
        std::fprintf(stderr, "wug-cli: export 需要 --pdf FILE 和 --class 年级 班, --grade 年级, "
                             "--teacher 编号, --all-classes 或 --all-teachers 中的一个\n");
        return 2;
    }

    // The pages are drawn with the fonts of the system, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "wug-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    CSystemClock clock;
    const CCourse course(m_dialog, clock);
    if (!course.IsValid())
        return 2;

    CPageDrawing drawing;
    if (m_options.classChoice) {
        int grade = 0;
        const CCourse_Element* element = nullptr;
        if (!wug::cli::ResolveGrade(course.ClassCounts(), m_options.classChoice->first, grade)
            || !course.FindTimetable(grade, m_options.classChoice->second, element)) {
            std::fprintf(stderr, "wug-cli: 课程表中没有%s%d班\n",
                         m_options.classChoice->first.c_str(), m_options.classChoice->second);
            return 1;
        }
        drawing = CPageDrawing(EViewMode::Class, grade, m_options.classChoice->second, {});
    } else if (m_options.gradeChoice) {
        int grade = 0;
        if (!wug::cli::ResolveGrade(course.ClassCounts(), *m_options.gradeChoice, grade)) {
            std::fprintf(stderr, "wug-cli: 没有年级(%s)\n", m_options.gradeChoice->c_str());
            return 1;
        }
        drawing = CPageDrawing(EViewMode::GradeClasses, grade, 0, {});
    } else if (m_options.teacherChoice) {
        const std::string& id = *m_options.teacherChoice;
        bool teaches = false;
        for (int i = 0; i < course.GetCount() && !teaches; ++i)
            for (int day = 1; day <= 5 && !teaches; ++day)
                for (int period = 1; period <= 7 && !teaches; ++period)
                    teaches = course.GetTimetableAt(i)->Cell(day, period).TeacherId == id;
        if (!teaches) {
            std::string name;
            if (course.Teachers().GetName(id, name))
                std::fprintf(stderr, "wug-cli: 教师(%s)没有课, 没有信息可以打印\n", id.c_str());
            else
                std::fprintf(stderr, "wug-cli: 没有编号为(%s)的教师\n", id.c_str());
            return 1;
        }
        drawing = CPageDrawing(EViewMode::Teacher, 0, 0, id);
    } else if (m_options.allClasses) {
        drawing = CPageDrawing(EViewMode::AllClasses, 0, 0, {});
    } else {
        drawing = CPageDrawing(EViewMode::AllTeachers, 0, 0, {});
    }

    const int pages = drawing.CountPages(course);
    if (pages < 1) {
        std::fprintf(stderr, "wug-cli: 没有信息可以打印\n");
        return 1;
    }
    const QString path = QString::fromStdString(*m_options.pdfFile);
    int pageCount = pages;
    std::string error;
    // Every page carries the school's name and the day, as the desktop
    // prints them.
    const QString foot =
        CPageFoot::Text(QString::fromStdString(CDataFolder::Get()), clock.CalendarSeconds());
    const bool written = CPdfExport::Write(
        path, pages,
        CPageFoot::Under([&](IDrawSurface& surface) { drawing.Draw(course, surface, pageCount); },
                         pages, foot),
        QStringLiteral("课程表"), SLessonTally::NoteOf(course, course.Dialog(), clock), error);
    if (!written) {
        // The message's second line says the old file is kept.
        std::fprintf(stderr, "wug-cli: %s\n", error.substr(0, error.find("\r\n")).c_str());
        return 2;
    }
    m_out << "已写入 " << *m_options.pdfFile << " (" << pages << " 页)\n";
    return 0;
}
