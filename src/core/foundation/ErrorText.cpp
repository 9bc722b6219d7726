#include "foundation/ErrorText.h"

#include <cerrno>

namespace wug {

std::string ErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return "文件或文件夹不存在";
    case EACCES:
    case EPERM: return "没有权限";
    case ENOSPC: return "磁盘已满";
    case EDQUOT: return "超出了磁盘配额";
    case EFBIG: return "文件太大";
    case EROFS: return "只读文件系统";
    case EISDIR: return "是文件夹";
    case ENOTDIR: return "路径中有一部分不是文件夹";
    case EEXIST: return "文件已存在";
    case EXDEV: return "不能跨文件系统移动";
    case EIO: return "读写错误";
    case ENAMETOOLONG: return "文件名太长";
    case ELOOP: return "符号链接太多或成环";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    case ENOMEM: return "内存不足";
    case EBUSY:
    case ETXTBSY: return "文件正在使用中";
    case ENXIO:
    case ENODEV: return "设备不存在";
    case EINVAL: return "无效的参数";
    case EAGAIN: return "暂时不可用, 请稍后再试";
    case EINTR: return "操作被中断";
    case ESPIPE: return "不是普通文件";
    case ENOTEMPTY: return "文件夹不是空的";
    case ESTALE: return "网络文件已失效";
    case ETIMEDOUT: return "操作超时";
    default: return "错误代码 " + std::to_string(errorNumber);
    }
}

std::string ErrorText(const std::error_code& error)
{
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return ErrorText(error.value());
    return "错误代码 " + std::to_string(error.value());
}

} // namespace wug
