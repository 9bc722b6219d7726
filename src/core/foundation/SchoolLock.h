#pragma once

#include "foundation/FileSetWriter.h"

#include <functional>
#include <string>

class IUserDialog;

// One program at a time writes a school. The lock is an advisory lock
// (flock) on the file .wug.lock in the school's data folder, held while
// the object lives and released when the process ends in any way, a crash
// or a kill included. The holder writes into the file what holds it (the
// program, its process number, what it does, since when), so that a second
// program is told who is writing and writes nothing.
//
// The lock belongs to the object, not to the process: a second lock of the
// same process on the same school is refused like one of another program
// (a run on the worker thread and a form's 存储 never write at once), and
// neither drops the other. Whoever takes the lock first finishes or rolls
// back what an interrupted write left in the folder (CFileSetWriter).
//
// A read-only query takes no lock.
class CSchoolLock {
public:
    static constexpr const char* kFileName = ".wug.lock";

    // What a holder does, as the second program is told.
    static constexpr const char* kGenerate = "生成课程表";
    static constexpr const char* kOptimise = "优化课程表";
    static constexpr const char* kImport = "导入";
    static constexpr const char* kAdjust = "调整课程表";
    static constexpr const char* kStore = "存储"; // followed by the form's title
    static constexpr const char* kCreateSchool = "新建学校";
    static constexpr const char* kCopySchool = "复制学校";
    static constexpr const char* kCreateFiles = "新建数据文件";
    static constexpr const char* kRecover = "完成上次中断的写入";
    static constexpr const char* kRestore = "恢复课程表备份";

    // Takes the lock of the school whose data folder is `folder`, for
    // `action`; IsHeld tells whether it was taken.
    CSchoolLock(const std::string& folder, const std::string& action);
    ~CSchoolLock();
    CSchoolLock(const CSchoolLock&) = delete;
    CSchoolLock& operator=(const CSchoolLock&) = delete;

    // A folder that cannot hold a lock file (missing, read-only) counts as
    // held: nothing can be written there, by anybody.
    bool IsHeld() const { return m_bHeld; }
    // Why the lock was not taken: "这所学校的数据正在被另一个程序使用 (…)"
    // naming the holder, or why the lock file could not be made.
    const std::string& Refusal() const { return m_refusal; }
    // IsHeld, with the refusal reported through the dialog when it is not.
    bool HeldOrReported(IUserDialog& dialog) const;

    // Runs `write` while holding the lock for `action`; false, the
    // refusal reported, when the lock is not taken (nothing is written).
    static bool WithLock(IUserDialog& dialog, const std::string& folder, const std::string& action,
                         const std::function<bool()>& write);

    // What the lock's taking found left by an interrupted write.
    CFileSetWriter::ERecovery Recovery() const { return m_recovery; }

    // For a program that only reads: when an interrupted write left
    // something in `folder` and nobody is writing the school, finishes or
    // rolls it back, and removes the lock file a killed holder left. A
    // folder with nothing of the kind is not touched.
    static CFileSetWriter::ERecovery Tidy(const std::string& folder);

private:
    void Take(const std::string& folder, const std::string& action);

    std::string m_path;
    int m_fd = -1;
    bool m_bHeld = false;
    std::string m_refusal;
    CFileSetWriter::ERecovery m_recovery = CFileSetWriter::ERecovery::Nothing;
};
