#include "engine/Functions.h"

namespace tallowin::engine {

std::span<const FunctionInfo> lookupFunctions() { return {}; }

}  // namespace tallowin::engine
