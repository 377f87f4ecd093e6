#include "engine/Functions.h"

namespace tallowin::engine {

std::span<const FunctionInfo> logicalFunctions() { return {}; }

}  // namespace tallowin::engine
