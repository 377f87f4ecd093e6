#include "engine/Functions.h"

namespace tallowin::engine {

std::span<const FunctionInfo> statisticalFunctions() { return {}; }

}  // namespace tallowin::engine
