#pragma once

namespace tallowin::host {

// Keeps the memory a program frees for its own reuse instead of handing it
// back to the system at once. Opening or saving the largest class
// allocates and frees some megabytes; handed back, every page of them is
// faulted in afresh on the next open or save, which (on a virtual machine
// above all, and with the sheets read side by side) costs more than the
// work itself. Up to a few tens of megabytes stay with the program.
// A setting of the whole process: made once where a program starts
// (host::ProcessSetup).
void keepFreedMemoryForReuse();

}  // namespace tallowin::host
