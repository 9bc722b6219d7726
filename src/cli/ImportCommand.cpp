#include "ImportCommand.h"

#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolDataFiles.h"
#include "SchoolSheets.h"
#include "WorkbookReader.h"

#include "foundation/UserDialog.h"

#include <iostream>

CImportCommand::CImportCommand(const CCliOptions& options, IUserDialog& dialog, std::ostream& out)
    : m_options(options)
    , m_dialog(dialog)
    , m_out(out)
{
}

int CImportCommand::Run()
{
    const bool choice = m_options.classChoice || m_options.gradeChoice || m_options.teacherChoice
        || m_options.allClasses || m_options.allTeachers || m_options.all || m_options.schoolData;
    if (!m_options.xlsxFile || m_options.pdfFile || choice) {
        std::cerr << "wug-cli: import 需要 --xlsx FILE (.xlsx, .xls 或 .csv)\n";
        return 2;
    }
    const std::string& path = *m_options.xlsxFile;

    SWorkbookData book;
    std::string error;
    if (!CWorkbookReader::Read(path, book, error)) {
        std::cerr << "wug-cli: " << error << "\n";
        return 2;
    }

    SSchoolData current;
    const CSchoolDataFiles::ReadStates states = CSchoolDataFiles::ReadAll(m_dialog, current);
    CSchoolBookReader reader(current);
    reader.Read(book);

    m_out << "工作簿 " << path << ":\n";
    for (const auto& [file, sheet] : reader.Sheets())
        m_out << "  工作表(" << sheet << ") → " << CSchoolDataFiles::FileName(file) << "\n";
    for (const std::string& sheet : reader.PassedOver())
        m_out << "  工作表(" << sheet << ") 不是学校数据, 略过\n";

    if (!reader.Problems().empty()) {
        m_out << "有" << reader.Problems().size() << "处错误, 没有写入任何文件:\n"
              << SImportProblem::ListText(reader.Problems(), reader.Problems().size());
        return 1;
    }
    if (reader.Sheets().empty()) {
        m_out << "没有找到学校数据的工作表(表头须有, 例如 教师编号 和 姓名), 没有写入任何文件\n";
        return 1;
    }
    // The rows were checked against files of the folder: those must have
    // been read.
    for (ESchoolFile file : reader.FilesRelied()) {
        m_out << "  " << CSchoolSheets::Layout(ESchoolFile::Assignments).name << "按数据文件 "
              << CSchoolDataFiles::FileName(file) << " 检查\n";
        if (states[static_cast<std::size_t>(file)] == CSchoolDataFiles::EReadState::Failed) {
            std::cerr << "wug-cli: " << CSchoolDataFiles::FileName(file)
                      << "不能读入, 无法检查工作簿, 没有写入任何文件\n";
            return 2;
        }
    }

    const CImportPlan plan(current, states, reader.Data());
    if (!plan.HasChanges()) {
        m_out << plan.Describe() << "数据没有改变, 不需要写入\n";
        return 0;
    }
    m_out << plan.Describe() << std::flush;
    if (!m_dialog.AskYesNo("是否写入")) {
        m_out << "未写入\n";
        return 0;
    }
    if (!plan.Write(m_dialog)) {
        m_out << "写入未完成\n";
        return 1;
    }
    m_out << "已写入:";
    for (ESchoolFile file : plan.ChangedFiles())
        m_out << " " << CSchoolDataFiles::FileName(file);
    m_out << "\n";
    return 0;
}
