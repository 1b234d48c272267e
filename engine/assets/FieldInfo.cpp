/*
 * Stores the field's name and defines the virtual destructor out of line.
 */
#include "engine/assets/FieldInfo.h"

#include <utility>

namespace engine {

FieldInfo::FieldInfo(std::string name) : mName(std::move(name)) {}

FieldInfo::~FieldInfo() = default;

}  // namespace engine
