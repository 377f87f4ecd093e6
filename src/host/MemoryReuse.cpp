#include "host/MemoryReuse.h"

#include <malloc.h>

namespace tallowin::host {
namespace {
// Blocks up to this size come from the heap, to be reused once freed,
// rather than from pages of their own that go back to the system when
// freed. (The largest part of a class workbook is about a megabyte.)
constexpr int kOwnPagesFrom = 32 << 20;
// Free memory at the top of the heap goes back to the system only beyond this.
constexpr int kHandBackBeyond = 64 << 20;
}  // namespace

void keepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
  mallopt(M_TRIM_THRESHOLD, kHandBackBeyond);
}

}  // namespace tallowin::host
