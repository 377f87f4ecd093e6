#include "files/FileErrorReason.h"

#include <cerrno>
#include <initializer_list>

namespace tallowin::files {
namespace {

class FileProblemCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "tallowin.file"; }
  std::string message(int value) const override {
    return reasonFor({value, *this});  // never shown: reasonFor is
  }
};

const FileProblemCategory kFileProblems;

struct Reason {
  std::initializer_list<int> errors;
  const char* reading;
  const char* writing;  // nullptr: as when reading
};

// The system's error numbers a file's reading or writing meets, as the
// teacher is told them.
const Reason kReasons[] = {
    {{ENOENT, ENOTDIR}, "找不到这个文件", "文件夹不存在"},
    {{EACCES, EPERM}, "没有读取它的权限", "没有写入权限"},
    {{EISDIR}, "这是一个文件夹，不是文件", "同名的是一个文件夹"},
    {{ENOSPC}, "磁盘空间不足", nullptr},
    {{EDQUOT}, "超出了磁盘配额", nullptr},
    {{EROFS}, "磁盘是只读的", nullptr},
    {{EIO}, "读写磁盘时出错", nullptr},
    {{ENAMETOOLONG}, "文件名太长", nullptr},
    {{EFBIG}, "文件太大", nullptr},
    {{EBUSY, ETXTBSY}, "文件正被其他程序使用", nullptr},
    {{ELOOP}, "快捷方式（符号链接）套了太多层，或者指向了自己", nullptr},
    {{EINVAL}, "这个磁盘不支持这样的文件名或这样的操作", nullptr},
    {{EOPNOTSUPP, ENOSYS}, "这个磁盘不支持这样的操作", nullptr},
    {{EXDEV}, "不能在两个磁盘之间直接移动文件", nullptr},
    {{EEXIST}, "同名的文件已经存在", nullptr},
    {{EMFILE, ENFILE}, "同时打开的文件太多", nullptr},
    {{ENOMEM}, "内存不足", nullptr},
    {{ENXIO, ENODEV}, "设备不存在或没有连接好", nullptr},
    {{ESTALE}, "网络上的文件已经失效，请重新打开它所在的文件夹", nullptr},
    {{ETIMEDOUT, EHOSTDOWN, EHOSTUNREACH, ENETDOWN, ENETUNREACH, ECONNRESET, ECONNABORTED},
     "网络连接超时或中断",
     nullptr},
    {{EAGAIN, EINTR}, "暂时无法访问，请稍后再试", nullptr},
    {{ENOLCK}, "无法给文件加锁", nullptr},
    {{EMLINK}, "文件的链接太多", nullptr},
};

}  // namespace

std::error_code make_error_code(FileProblem problem) { return {static_cast<int>(problem), kFileProblems}; }

std::string reasonFor(const std::error_code& error, FileAccess access) {
  if (error.category() == kFileProblems) {
    switch (static_cast<FileProblem>(error.value())) {
      case FileProblem::notRegularFile: return "这不是一个普通文件（是管道、设备或其他特殊文件）";
      case FileProblem::fileReadOnly: return "文件被设为只读";
      case FileProblem::folderReadOnly: return "文件夹被设为只读";
    }
  }
  // The system's numbers, whichever category carries them (std::filesystem
  // reports them as system errors).
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    for (const Reason& reason : kReasons)
      for (const int e : reason.errors)
        if (e == error.value())
          return access == FileAccess::Writing && reason.writing ? reason.writing : reason.reading;
  }
  return "系统错误（错误号 " + std::to_string(error.value()) + "）";
}

}  // namespace tallowin::files
