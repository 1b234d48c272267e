/*
 * Converts single JSON values to and from C++ scalars, strings, rotations and colours. The detail
 * helpers do the strict number and path checks, and the codecs build on them, narrowing the result
 * to the field's type. The output is assigned only after the checks have passed, which is what
 * lets a caller keep a field's old value on rejection.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ResourcePath.h"

namespace engine {
namespace detail {
namespace {

// 2^63 and 2^64 are exact as doubles; anything at or beyond them does not fit.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// The isfinite test is needed because trunc of infinity is infinity, which would compare equal and
// count as whole.
bool IsWhole(double number) { return std::isfinite(number) && std::trunc(number) == number; }

}  // namespace

// Note: json::get_ptr<number_integer_t*> also answers for unsigned values (it reads the other
// member of the union), so the exact type is always tested first.
bool ReadSignedInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
    std::int64_t number = 0;
    switch (value.type()) {
    case nlohmann::json::value_t::number_integer: number = value.get<std::int64_t>(); break;
    case nlohmann::json::value_t::number_unsigned: {
        const std::uint64_t unsignedValue = value.get<std::uint64_t>();
        // Checked before the cast, since a larger value would turn negative and could then pass
        // the range test: 18446744073709551615 would become -1.
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        number = static_cast<std::int64_t>(unsignedValue);
        break;
    }
    case nlohmann::json::value_t::number_float: {
        const double floatValue = value.get<double>();
        // The lower bound is inclusive and the upper exclusive, because -2^63 is a valid int64 and
        // 2^63 is not. Casting a double outside that range is undefined, so 1e19, though whole,
        // must stop here.
        if (!IsWhole(floatValue) || floatValue < -kTwoPow63 || floatValue >= kTwoPow63) {
            return false;
        }
        number = static_cast<std::int64_t>(floatValue);
        break;
    }
    default: return false;
    }
    // The caller's limits come last, once each number form has become an int64; 200 gets this far
    // for an int8 field and is refused.
    if (number < min || number > max) {
        return false;
    }
    out = number;
    return true;
}

bool ReadUnsignedInteger(const nlohmann::json& value, std::uint64_t max, std::uint64_t& out) {
    std::uint64_t number = 0;
    switch (value.type()) {
    case nlohmann::json::value_t::number_unsigned: number = value.get<std::uint64_t>(); break;
    case nlohmann::json::value_t::number_integer: {
        const std::int64_t signedValue = value.get<std::int64_t>();
        // A negative value would wrap, -1 becoming 2^64 - 1, and pass for a 64-bit field whose max
        // is that same number.
        if (signedValue < 0) {
            return false;
        }
        number = static_cast<std::uint64_t>(signedValue);
        break;
    }
    case nlohmann::json::value_t::number_float: {
        const double floatValue = value.get<double>();
        if (!IsWhole(floatValue) || floatValue < 0.0 || floatValue >= kTwoPow64) {
            return false;
        }
        number = static_cast<std::uint64_t>(floatValue);
        break;
    }
    default: return false;
    }
    if (number > max) {
        return false;
    }
    out = number;
    return true;
}

// get<> of a number type never throws once the value is known to be a number.
bool ReadNumber(const nlohmann::json& value, double& out) {
    switch (value.type()) {
    case nlohmann::json::value_t::number_float: {
        const double floatValue = value.get<double>();
        if (!std::isfinite(floatValue)) {
            return false;
        }
        out = floatValue;
        return true;
    }
    // Integers beyond 2^53 in magnitude are accepted but may be rounded: 9007199254740993 reads as
    // 9007199254740992.
    case nlohmann::json::value_t::number_integer: out = static_cast<double>(value.get<std::int64_t>()); return true;
    case nlohmann::json::value_t::number_unsigned: out = static_cast<double>(value.get<std::uint64_t>()); return true;
    default: return false;
    }
}

bool ReadAssetPath(const nlohmann::json& value, std::string& out) {
    if (value.is_null()) {
        out.clear();
        return true;
    }
    const auto* text = value.get_ptr<const std::string*>();
    if (text == nullptr || (!text->empty() && !IsValidResourcePath(*text))) {
        return false;
    }
    out = *text;
    return true;
}

}  // namespace detail

bool FieldCodec<bool>::Read(const nlohmann::json& value, bool& out, LoadContext&) {
    // get_ptr gives null unless the JSON value is a boolean, so 1 and "true" are refused.
    const auto* flag = value.get_ptr<const nlohmann::json::boolean_t*>();
    if (flag == nullptr) {
        return false;
    }
    out = *flag;
    return true;
}

nlohmann::json FieldCodec<bool>::Write(const bool& value) { return value; }

bool FieldCodec<float>::Read(const nlohmann::json& value, float& out, LoadContext&) {
    double number = 0.0;
    // Tested as a double, before narrowing could overflow: 1e39 is refused, whereas a tiny 1e-50
    // passes and becomes 0.
    if (!detail::ReadNumber(value, number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

nlohmann::json FieldCodec<float>::Write(const float& value) { return value; }

bool FieldCodec<double>::Read(const nlohmann::json& value, double& out, LoadContext&) {
    return detail::ReadNumber(value, out);
}

nlohmann::json FieldCodec<double>::Write(const double& value) { return value; }

bool FieldCodec<std::string>::Read(const nlohmann::json& value, std::string& out, LoadContext&) {
    const auto* text = value.get_ptr<const std::string*>();
    if (text == nullptr) {
        return false;
    }
    out = *text;
    return true;
}

nlohmann::json FieldCodec<std::string>::Write(const std::string& value) { return value; }

bool FieldCodec<glm::quat>::Read(const nlohmann::json& value, glm::quat& out, LoadContext&) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return false;
    }
    double numbers[4] = {0.0, 0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!detail::ReadNumber(value[i], numbers[i])) {
            return false;
        }
    }
    if (value.size() == 4) {
        // The glm constructor takes w first while the JSON holds it last, hence index 3 leads.
        const glm::quat raw(static_cast<float>(numbers[3]), static_cast<float>(numbers[0]),
                            static_cast<float>(numbers[1]), static_cast<float>(numbers[2]));
        const float length = glm::length(raw);
        // A near-zero quaternion has no reliable direction to normalise, and huge components can
        // make the length infinite. [0, 0, 0, 2] passes and is scaled to [0, 0, 0, 1].
        if (!std::isfinite(length) || length < 1e-6f) {
            return false;
        }
        // Leave an already unit quaternion untouched so that writing and reading it is exact.
        out = std::fabs(length - 1.0f) < 1e-5f ? raw : raw / length;
        return true;
    }
    // Yaw last matches how content is authored: tilt and roll the object in place, then turn it.
    const glm::quat aroundX = glm::angleAxis(glm::radians(static_cast<float>(numbers[0])), glm::vec3(1, 0, 0));
    const glm::quat aroundY = glm::angleAxis(glm::radians(static_cast<float>(numbers[1])), glm::vec3(0, 1, 0));
    const glm::quat aroundZ = glm::angleAxis(glm::radians(static_cast<float>(numbers[2])), glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first. With [90, 90, 0], X takes (0, 0, 1) to (0, -1,
    // 0) and Y leaves it there; swapping the two factors would give (1, 0, 0).
    out = aroundY * aroundX * aroundZ;
    return true;
}

nlohmann::json FieldCodec<glm::quat>::Write(const glm::quat& value) {
    return nlohmann::json::array({value.x, value.y, value.z, value.w});
}

bool FieldCodec<Color>::Read(const nlohmann::json& value, Color& out, LoadContext&) {
    // A string is settled here either way: bad hex text is rejected, not tried as an array.
    if (const auto* text = value.get_ptr<const std::string*>()) {
        const std::optional<Color> parsed = Color::FromHex(*text);
        if (!parsed) {
            return false;
        }
        out = *parsed;
        return true;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return false;
    }
    float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        double number = 0.0;
        // Components are refused rather than clamped, so a byte-style [255, 0, 0] fails at its
        // first number.
        if (!detail::ReadNumber(value[i], number) || number < 0.0 || number > 1.0) {
            return false;
        }
        components[i] = static_cast<float>(number);
    }
    out = Color(components[0], components[1], components[2], components[3]);
    return true;
}

nlohmann::json FieldCodec<Color>::Write(const Color& value) {
    // Hex text would round to bytes: 0.5 would come back as 128/255, about 0.502.
    return nlohmann::json::array({value.r, value.g, value.b, value.a});
}

}  // namespace engine
