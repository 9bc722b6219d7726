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

} // namespace wug::msg
