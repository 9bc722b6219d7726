#include "SchoolBookExportCommand.h"

#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"

#include <iostream>

CSchoolBookExportCommand::CSchoolBookExportCommand(const CCliOptions& options,
                                                   IUserDialog& dialog, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

int CSchoolBookExportCommand::Run()
{
    const bool choice = m_options.classChoice || m_options.gradeChoice || m_options.teacherChoice
        || m_options.allClasses || m_options.allTeachers || m_options.all;
    if (!m_options.xlsxFile || m_options.pdfFile || choice) {
        std::cerr << "wug-cli: export --school-data 只需要 --xlsx FILE, 不选班级或教师\n";
        return 2;
    }
    const std::string& path = *m_options.xlsxFile;

    SSchoolData data;
    const auto states = CSchoolDataFiles::ReadAll(m_dialog, data);
    for (ESchoolFile file : kSchoolFiles)
        if (states[static_cast<std::size_t>(file)] == CSchoolDataFiles::EReadState::Failed) {
            std::cerr << "wug-cli: " << CSchoolDataFiles::FileName(file) << "不能读入, 没有写入文件("
                      << path << ")\n";
            return 2;
        }

    std::string error;
    if (!CSchoolBookWriter::Write(data, path, error)) {
        // The message's second line says the old file is kept.
        std::cerr << "wug-cli: " << error.substr(0, error.find("\r\n")) << "\n";
        return 1;
    }
    int sheets = 0;
    for (ESchoolFile file : kSchoolFiles)
        sheets += data.Has(file) ? 1 : 0;
    m_out << "已写入 " << path << " (" << sheets << " 张工作表)\n";
    return 0;
}
