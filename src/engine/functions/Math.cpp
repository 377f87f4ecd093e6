#include "engine/Functions.h"

namespace tallowin::engine {

std::span<const FunctionInfo> mathFunctions() { return {}; }

}  // namespace tallowin::engine
