#include "host/ProcessSetup.h"

#include "host/MemoryReuse.h"

namespace tallowin::host {

ProcessSetup::ProcessSetup() {
  // Opening and saving the largest class allocates and frees some megabytes;
  // handed back to the system, they are faulted in afresh the next time.
  keepFreedMemoryForReuse();
}

}  // namespace tallowin::host
