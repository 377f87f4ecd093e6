#include "host/Error.h"

#include <fmt/format.h>

namespace tallowin::host {

std::string standardErrorText(int number) {
  switch (number) {
    case kInvalidCall: return "无效的过程调用或参数";
    case kOverflow: return "溢出";
    case kSubscriptOutOfRange: return "下标越界";
    case kDivisionByZero: return "除数为零";
    case kTypeMismatch: return "类型不匹配";
    case kObjectNotSet: return "对象变量或 With 块变量未设置";
    case kObjectRequired: return "要求对象";
    case kNotSupported: return "对象不支持该属性或方法";
    case kRefused: return "应用程序定义或对象定义的错误";
    default: return fmt::format("错误 {}", number);
  }
}

}  // namespace tallowin::host
