#pragma once

#include <string>
#include <vector>

// The texts of the file messages that every reader and writer shares.
namespace wug::msg {

// "文件(<path>)不存在"
std::string MissingFile(const std::string& path);
// "初始化失败\r\n文件(<path>)可能被破坏"
std::string DamagedFile(const std::string& path);
// "创建文件(<path>)失败"
std::string CannotCreate(const std::string& path);
// The same with the reason the system gave, after a colon.
std::string CannotCreate(const std::string& path, const std::string& reason);
// A line that is not valid GBK, naming the file and the line.
std::string BadEncoding(const std::string& path, int line);
// Lines that are not valid GBK, shown in a form for the clerk to mend.
std::string MarkedLines(const std::string& path, const std::vector<int>& lines);
// A line too long to be a line of a data file.
std::string LineTooLong(const std::string& path, int line);
// The platform failed in the middle of reading.
std::string ReadFailed(const std::string& path);
// The platform failed in the middle of writing; the old file is kept.
// A class count above what a grade can have.
std::string TooManyClasses(const std::string& path, int line, const std::string& grade,
                           const std::string& count, int limit);
std::string WriteFailed(const std::string& path, const std::string& reason);
// The reason a path that is not a regular file (a device, a pipe) is not
// written to.
std::string NotRegularFile();
// A text that cannot be written in GBK.
std::string NotEncodable(const std::string& path);

// Files written together, of which one could not be put in place after the
// others were: the next program to open the school finishes the change.
std::string WriteUnfinished(const std::string& path, const std::string& reason);

// What holds a school's lock, as its holder wrote it: the program, its
// process number, what it does and since when (any of them may be empty).
std::string LockHolder(const std::string& program, const std::string& pid,
                       const std::string& action, const std::string& since);
// The school is being written by another program (or by another part of
// this one): "这所学校的数据正在被另一个程序使用 (<holder>)".
std::string SchoolInUse(const std::string& holder, bool thisProgram);
// The lock file of the school cannot be made or locked.
std::string CannotLock(const std::string& path, const std::string& reason);
// A run's data files were changed by someone else while it ran.
std::string DataChangedDuringRun(const std::vector<std::string>& names);

} // namespace wug::msg
