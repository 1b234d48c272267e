#pragma once

#include <cstdint>

namespace engine {

// Whether a DateTime is universal, local or unlabelled time. The values are stored in the top two
// bits of DateTime::ToBinary (and so in saved timestamps) and must not change.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

}  // namespace engine
