#include "ImportCommand.h"

#include "SchoolDataFiles.h"
#include "SchoolImport.h"
#include "SchoolSheets.h"

#include "foundation/DataFolder.h"
#include "foundation/SchoolLock.h"
#include "foundation/SystemClock.h"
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

    // The folder read to compare with the workbook is the one written.
    const CSchoolLock lock(CDataFolder::Get(), CSchoolLock::kImport);
    if (!lock.IsHeld()) {
        std::cerr << "wug-cli: " << lock.Refusal() << ", 没有写入任何文件\n";
        return 1;
    }
    CSystemClock clock;
    const CSchoolImport import(m_dialog, path, clock);
    using EOutcome = CSchoolImport::EOutcome;
    if (import.Outcome() == EOutcome::Unreadable) {
        std::cerr << "wug-cli: " << import.Error() << "\n";
        return 2;
    }
    const CSchoolBookReader& reader = import.Reader();
    m_out << "工作簿 " << path << ":\n";
    for (const auto& [file, sheet] : reader.Sheets())
        m_out << "  工作表(" << sheet << ") → " << CSchoolDataFiles::FileName(file) << "\n";
    for (const std::string& sheet : reader.PassedOver())
        m_out << "  工作表(" << sheet << ") 不是学校数据, 略过\n";

    switch (import.Outcome()) {
    case EOutcome::Problems:
        m_out << "有" << reader.Problems().size() << "处错误, 没有写入任何文件:\n"
              << SImportProblem::ListText(reader.Problems(), reader.Problems().size());
        return 1;
    case EOutcome::NoSchoolSheet:
        m_out << "没有找到学校数据的工作表(表头须有, 例如 教师编号 和 姓名), 没有写入任何文件\n";
        return 1;
    default:
        break;
    }
    for (ESchoolFile file : reader.FilesRelied())
        m_out << "  " << CSchoolSheets::Layout(ESchoolFile::Assignments).name << "按数据文件 "
              << CSchoolDataFiles::FileName(file) << " 检查\n";
    if (import.Outcome() == EOutcome::FolderUnread) {
        std::cerr << "wug-cli: " << CSchoolDataFiles::FileName(import.UnreadFile())
                  << "不能读入, 无法检查工作簿, 没有写入任何文件\n";
        return 2;
    }
    if (import.NewSchool() && !AgreeToNewSchool())
        return 1;
    const CImportPlan& plan = import.Plan();
    if (import.Outcome() == EOutcome::NoChanges) {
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

bool CImportCommand::AgreeToNewSchool()
{
    // A school is made only when asked for: by --new, or by Yes on a
    // terminal, whose default is No. --yes answers only "是否写入", so that
    // a script aimed at the wrong folder makes nothing there.
    const std::string question = CSchoolImport::kNewSchoolQuestion;
    m_out << "数据文件夹(" << CDataFolder::Get() << ")中没有学校的数据文件\n" << std::flush;
    bool yes = false;
    if (m_options.newSchool) {
        std::cerr << "wug: " << question << " [是] (--new)" << std::endl;
        yes = true;
    } else if (m_options.yesNo == CCliOptions::EYesNo::Ask) {
        yes = m_dialog.AskYesNoDefaultNo(question);
    } else {
        std::cerr << "wug: " << question << " [否] (新建学校请加 --new)" << std::endl;
    }
    if (!yes)
        m_out << "没有新建学校, 没有写入任何文件\n";
    return yes;
}
