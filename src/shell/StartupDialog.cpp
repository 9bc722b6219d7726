#include "StartupDialog.h"

#include "constraints/Course_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "foundation/DataFolder.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"

#include <filesystem>

CStartupDialog::CStartupDialog(IUserDialog& shown)
    : m_shown(shown)
{
}

std::vector<std::string> CStartupDialog::MissingFiles()
{
    const char* const names[] = {CClass_Num::kFileName,   CTecher::kFileName,
                                 CCourse_Num::kFileName,  CTecher_Course::kFileName,
                                 CStudyOneself::kFileName, CCourse_Limit::kFileName,
                                 CSex_Limit::kFileName,   COther_Limit::kFileName};
    std::vector<std::string> missing;
    for (const char* name : names) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(CDataFolder::PathOf(name), error))
            missing.emplace_back(name);
    }
    return missing;
}

bool CStartupDialog::AnnounceMissingFiles()
{
    const std::vector<std::string> missing = MissingFiles();
    if (missing.empty())
        return false;
    std::string text = "数据文件夹(" + CDataFolder::Get() + ")中缺少下列文件:";
    for (const std::string& name : missing) {
        text += "\n    " + name;
    }
    text += "\n请用 --data 指定存放这些文件的文件夹";
    m_shown.Report(text);
    m_bAnnounced = true;
    return true;
}

void CStartupDialog::Report(const std::string& text)
{
    // What the tables report while they are built on a folder without its
    // files follows from the files missing: the one message said it.
    if (m_bStarting && m_bAnnounced)
        return;
    m_shown.Report(text);
}

void CStartupDialog::Inform(const std::string& text)
{
    m_shown.Inform(text);
}

EDamageAnswer CStartupDialog::AskDamaged(const std::string& text)
{
    return m_shown.AskDamaged(text);
}

bool CStartupDialog::AskYesNo(const std::string& text)
{
    return m_shown.AskYesNo(text);
}

bool CStartupDialog::AskYesNoDefaultNo(const std::string& text)
{
    return m_shown.AskYesNoDefaultNo(text);
}
