#include "foundation/Messages.h"

#include "foundation/GbkCodec.h"

namespace wug::msg {

std::string MissingFile(const std::string& path)
{
    return "文件(" + path + ")不存在";
}

std::string DamagedFile(const std::string& path)
{
    return "初始化失败\r\n文件(" + path + ")可能被破坏";
}

std::string CannotCreate(const std::string& path)
{
    return "创建文件(" + path + ")失败";
}

std::string CannotCreate(const std::string& path, const std::string& reason)
{
    std::string text = CannotCreate(path);
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

std::string BadEncoding(const std::string& path, int line)
{
    return "文件(" + path + ")第" + std::to_string(line) + "行不是有效的GBK编码";
}

std::string MarkedLines(const std::string& path, const std::vector<int>& lines)
{
    std::string numbers;
    for (const int line : lines)
        numbers += (numbers.empty() ? "" : "、") + std::to_string(line);
    return "文件(" + path + ")第" + numbers + "行不是有效的GBK编码\r\n读不出的字节显示为"
        + CGbkCodec::kMark + ", 请改正后存储";
}

std::string LineTooLong(const std::string& path, int line)
{
    return "文件(" + path + ")第" + std::to_string(line) + "行过长";
}

std::string ReadFailed(const std::string& path)
{
    return "读取文件(" + path + ")失败";
}

std::string TooManyClasses(const std::string& path, int line, const std::string& grade,
                           const std::string& count, int limit)
{
    return "文件(" + path + ")第" + std::to_string(line) + "行: " + grade + "的班级数" + count
        + "超过了每个年级最多的" + std::to_string(limit) + "个班,请改正后再用";
}

std::string WriteFailed(const std::string& path, const std::string& reason)
{
    std::string text = "写入文件(" + path + ")失败";
    if (!reason.empty())
        text += ": " + reason;
    return text + "\r\n原文件保持不变";
}

std::string NotRegularFile()
{
    return "不是普通文件(设备或管道)";
}

std::string NotEncodable(const std::string& path)
{
    return "文件(" + path + ")的内容含有GBK不能表示的字符,未能存储";
}

std::string WriteUnfinished(const std::string& path, const std::string& reason)
{
    return "写入文件(" + path + ")失败: " + reason + "\r\n下次打开这所学校时将完成这次改动";
}

std::string LockHolder(const std::string& program, const std::string& pid,
                       const std::string& action, const std::string& since)
{
    std::string text = program.empty() ? std::string("不明的程序") : program;
    if (!pid.empty())
        text += ", 进程" + pid;
    if (!action.empty())
        text += ", " + action;
    if (!since.empty())
        text += ", 开始于" + since;
    return text;
}

std::string SchoolInUse(const std::string& holder, bool thisProgram)
{
    if (thisProgram)
        return "这所学校的数据正在被本程序的另一项工作使用 (" + holder + "), 请等它结束后再试";
    return "这所学校的数据正在被另一个程序使用 (" + holder + "), 请等它结束后再试";
}

std::string CannotLock(const std::string& path, const std::string& reason)
{
    return "不能锁定学校的数据: " + CannotCreate(path, reason);
}

std::string DataChangedDuringRun(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : "、") + name;
    return "数据文件(" + list + ")在排课期间被改动, 未存盘";
}

} // namespace wug::msg
