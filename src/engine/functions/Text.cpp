#include "engine/Functions.h"

namespace tallowin::engine {

std::span<const FunctionInfo> textFunctions() { return {}; }

}  // namespace tallowin::engine
