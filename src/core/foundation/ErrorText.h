#pragma once

#include <string>
#include <system_error>

// The reason a file operation failed, in words a clerk reads: the system's
// error numbers in Chinese, and "错误代码 N" for one without words of its own.
// Every message of a reader or writer that gives a reason takes it from here.
namespace wug {

std::string ErrorText(int errorNumber);
std::string ErrorText(const std::error_code& error);

} // namespace wug
