#include "XlsxExportCommand.h"

#include "GradeArgument.h"
#include "foundation/SystemClock.h"
#include "timetable/LessonTally.h"

#include "TimetableBook.h"
#include "WorkbookWriter.h"

#include "foundation/SystemClock.h"
#include "timetable/Course.h"

#include <iostream>

CXlsxExportCommand::CXlsxExportCommand(const CCliOptions& options, IUserDialog& dialog,
                                       std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

int CXlsxExportCommand::Run()
{
    const int choices = (m_options.classChoice ? 1 : 0) + (m_options.gradeChoice ? 1 : 0)
        + (m_options.teacherChoice ? 1 : 0) + (m_options.allClasses ? 1 : 0)
        + (m_options.allTeachers ? 1 : 0);
    if (!m_options.xlsxFile || m_options.pdfFile || choices != 1) {
        std::cerr << "wug-cli: export 需要 --xlsx FILE 和 --class 年级 班, --grade 年级, "
                     "--teacher 编号, --all-classes 或 --all-teachers 中的一个\n";
        return 2;
    }

    CSystemClock clock;
    const CCourse course(m_dialog, clock);
    if (!course.IsValid())
        return 2;

    using EScope = CTimetableBook::EScope;
    EScope scope = EScope::AllClasses;
    int grade = 0;
    int classNo = 0;
    std::string teacherId;
    if (m_options.classChoice || m_options.gradeChoice) {
        const std::string& text =
            m_options.classChoice ? m_options.classChoice->first : *m_options.gradeChoice;
        if (!wug::cli::ResolveGrade(course.ClassCounts(), text, grade)) {
            std::cerr << "wug-cli: 没有年级(" << text << ")\n";
            return 1;
        }
        scope = m_options.classChoice ? EScope::Class : EScope::Grade;
        classNo = m_options.classChoice ? m_options.classChoice->second : 0;
    } else if (m_options.teacherChoice) {
        scope = EScope::Teacher;
        teacherId = *m_options.teacherChoice;
    } else if (m_options.allTeachers) {
        scope = EScope::AllTeachers;
    }

    const std::string& path = *m_options.xlsxFile;
    CTimetableBook book;
    std::string error;
    if (!book.Build(course, scope, grade, classNo, teacherId, error)) {
        std::cerr << "wug-cli: " << error << ", 没有写入文件(" << path << ")\n";
        return 1;
    }
    book.SetNote(SLessonTally::NoteOf(course, course.Dialog(), clock));
    if (!CWorkbookWriter::Write(book, path, error)) {
        // The message's second line says the old file is kept.
        std::cerr << "wug-cli: " << error.substr(0, error.find("\r\n")) << "\n";
        return 1;
    }
    m_out << "已写入 " << path << " (" << book.SheetCount() << " 张工作表)\n";
    return 0;
}
