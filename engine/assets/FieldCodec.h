#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Color.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldPathScope.h"
#include "engine/assets/LoadContext.h"

namespace engine {

// How one C++ type is read from and written to JSON. Read returns false for a value of the wrong
// type or out of range and then leaves `out` as it was; it does not log that itself (the caller
// does, through ReadValue, which knows the field path). Containers log their bad elements
// themselves and skip them, so one bad element never costs the rest of the list.
// Specialise it for a type of your own; records with DeclareFields are covered in FieldSet.h.
// Containers read each element in place at its final address (capacity reserved first, storage
// moved, never copied, into the field), so a codec may keep the address of the value it reads: the
// scene's references do, to fix them up once the whole tree exists.
template <class V, class Enable = void>
struct FieldCodec;

template <class V>
concept HasFieldCodec = requires(const nlohmann::json& json, V& value, LoadContext& ctx, const V& constValue) {
    { FieldCodec<V>::Read(json, value, ctx) } -> std::convertible_to<bool>;
    { FieldCodec<V>::Write(constValue) } -> std::convertible_to<nlohmann::json>;
};

// Reads value into out; on rejection logs one line at ctx.fieldPath, keeps out and returns false.
// Never throws.
template <class V>
bool ReadValue(const nlohmann::json& value, V& out, LoadContext& ctx) {
    bool isRead = false;
    try {
        isRead = FieldCodec<V>::Read(value, out, ctx);
    } catch (...) {
        // Only allocation can throw in here; treat it as a rejected value rather than crash a load.
        isRead = false;
    }
    if (!isRead) {
        ReportInvalidValue(ctx, value);
    }
    return isRead;
}

namespace detail {

// Integers must be whole and inside [min, max]; 3.0 counts as whole, 3.5 does not.
[[nodiscard]] bool ReadSignedInteger(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                                     std::int64_t& out);
[[nodiscard]] bool ReadUnsignedInteger(const nlohmann::json& value, std::uint64_t max, std::uint64_t& out);
// Any JSON number, as a double.
[[nodiscard]] bool ReadNumber(const nlohmann::json& value, double& out);
// A resource path string ("" and null mean no reference); invalid paths are rejected here so that
// a hostile path is reported with the field that holds it.
[[nodiscard]] bool ReadAssetPath(const nlohmann::json& value, std::string& out);

template <class MapT>
bool ReadStringMap(const nlohmann::json& value, MapT& out, LoadContext& ctx) {
    if (!value.is_object()) {
        return false;
    }
    MapT result;
    for (const auto& item : value.items()) {
        FieldPathScope scope(ctx, FieldPathScope::Key{item.key()});
        const auto slot = result.try_emplace(item.key()).first;
        if (!ReadValue(item.value(), slot->second, ctx)) {
            result.erase(slot);
        }
    }
    // Moving a node-based map hands its nodes over, so element addresses stay as read.
    out = std::move(result);
    return true;
}

template <class MapT>
nlohmann::json WriteStringMap(const MapT& map) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, element] : map) {
        object[key] = FieldCodec<typename MapT::mapped_type>::Write(element);
    }
    return object;
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& value, bool& out, LoadContext& ctx);
    static nlohmann::json Write(const bool& value);
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static bool Read(const nlohmann::json& value, V& out, LoadContext&) {
        if constexpr (std::is_signed_v<V>) {
            std::int64_t number = 0;
            if (!detail::ReadSignedInteger(value, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(),
                                           number)) {
                return false;
            }
            out = static_cast<V>(number);
        } else {
            std::uint64_t number = 0;
            if (!detail::ReadUnsignedInteger(value, std::numeric_limits<V>::max(), number)) {
                return false;
            }
            out = static_cast<V>(number);
        }
        return true;
    }
    static nlohmann::json Write(const V& value) {
        if constexpr (std::is_signed_v<V>) {
            return static_cast<std::int64_t>(value);
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }
};

// Accepts integers too; rejects values beyond float's range.
template <>
struct FieldCodec<float> {
    static bool Read(const nlohmann::json& value, float& out, LoadContext& ctx);
    static nlohmann::json Write(const float& value);
};

template <>
struct FieldCodec<double> {
    static bool Read(const nlohmann::json& value, double& out, LoadContext& ctx);
    static nlohmann::json Write(const double& value);
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& value, std::string& out, LoadContext& ctx);
    static nlohmann::json Write(const std::string& value);
};

// From a number, or from a name when EnumNames<E> lists them (then only listed values pass).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;

    static bool Read(const nlohmann::json& value, E& out, LoadContext& ctx) {
        if constexpr (HasEnumNames<E>) {
            if (const auto* name = value.get_ptr<const std::string*>()) {
                for (const auto& entry : EnumNames<E>::kEntries) {
                    if (entry.name == *name) {
                        out = entry.value;
                        return true;
                    }
                }
                return false;
            }
        }
        Underlying number{};
        if (!FieldCodec<Underlying>::Read(value, number, ctx)) {
            return false;
        }
        if constexpr (HasEnumNames<E>) {
            for (const auto& entry : EnumNames<E>::kEntries) {
                if (static_cast<Underlying>(entry.value) == number) {
                    out = entry.value;
                    return true;
                }
            }
            return false;
        } else {
            out = static_cast<E>(number);
            return true;
        }
    }

    static nlohmann::json Write(const E& value) {
        if constexpr (HasEnumNames<E>) {
            for (const auto& entry : EnumNames<E>::kEntries) {
                if (entry.value == value) {
                    return std::string(entry.name);
                }
            }
        }
        return FieldCodec<Underlying>::Write(static_cast<Underlying>(value));
    }
};

// glm vectors of any length and component type: [x, y, z] with exactly the vector's length, or
// {"x": .., "y": ..} where a missing component keeps its current value.
template <glm::length_t L, class T, glm::qualifier Q>
struct FieldCodec<glm::vec<L, T, Q>, void> {
    using Vec = glm::vec<L, T, Q>;

    static bool Read(const nlohmann::json& value, Vec& out, LoadContext& ctx) {
        static constexpr const char* kKeys[4] = {"x", "y", "z", "w"};
        Vec result = out;
        if (value.is_array()) {
            if (value.size() != static_cast<std::size_t>(L)) {
                return false;
            }
            for (glm::length_t i = 0; i < L; ++i) {
                if (!FieldCodec<T>::Read(value[static_cast<std::size_t>(i)], result[i], ctx)) {
                    return false;
                }
            }
        } else if (value.is_object()) {
            for (glm::length_t i = 0; i < L; ++i) {
                const auto found = value.find(kKeys[i]);
                if (found != value.end() && !FieldCodec<T>::Read(*found, result[i], ctx)) {
                    return false;
                }
            }
        } else {
            return false;
        }
        out = result;
        return true;
    }

    static nlohmann::json Write(const Vec& value) {
        nlohmann::json array = nlohmann::json::array();
        for (glm::length_t i = 0; i < L; ++i) {
            array.push_back(FieldCodec<T>::Write(value[i]));
        }
        return array;
    }
};

// Either Euler angles in degrees [x, y, z], applied in the order Z, then X, then Y (yaw last), or
// the quaternion itself as [x, y, z, w] (normalised; a zero quaternion is rejected). Written as
// [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const nlohmann::json& value, glm::quat& out, LoadContext& ctx);
    static nlohmann::json Write(const glm::quat& value);
};

// [r, g, b] (alpha 1) or [r, g, b, a] with components in 0..1, or "#rrggbb" / "#rrggbbaa".
// Written as [r, g, b, a] so that a write and read give back the same floats.
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& value, Color& out, LoadContext& ctx);
    static nlohmann::json Write(const Color& value);
};

template <class T>
struct FieldCodec<AssetRef<T>, void> {
    static bool Read(const nlohmann::json& value, AssetRef<T>& out, LoadContext&) {
        std::string path;
        if (!detail::ReadAssetPath(value, path)) {
            return false;
        }
        out = AssetRef<T>(std::move(path));
        return true;
    }
    static nlohmann::json Write(const AssetRef<T>& value) { return value.Path(); }
};

// The JSON array replaces the whole vector; a bad element is logged and left out.
template <class V, class A>
struct FieldCodec<std::vector<V, A>, void> {
    static bool Read(const nlohmann::json& value, std::vector<V, A>& out, LoadContext& ctx) {
        if (!value.is_array()) {
            return false;
        }
        std::vector<V, A> result;
        // Reserved up front, so no element moves while the rest are read; a rejected element is
        // always the last one and is dropped without moving others.
        result.reserve(value.size());
        std::size_t index = 0;
        for (const auto& item : value) {
            FieldPathScope scope(ctx, index++);
            if constexpr (std::is_same_v<V, bool>) {
                // vector<bool> has no bool& to read into.
                bool element = false;
                if (ReadValue(item, element, ctx)) {
                    result.push_back(element);
                }
            } else {
                result.emplace_back();
                if (!ReadValue(item, result.back(), ctx)) {
                    result.pop_back();
                }
            }
        }
        out = std::move(result);
        return true;
    }
    static nlohmann::json Write(const std::vector<V, A>& value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(FieldCodec<V>::Write(element));
        }
        return array;
    }
};

// Needs exactly N elements; a bad element is logged and keeps its current value.
template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>, void> {
    static bool Read(const nlohmann::json& value, std::array<V, N>& out, LoadContext& ctx) {
        if (!value.is_array() || value.size() != N) {
            return false;
        }
        std::size_t index = 0;
        for (const auto& item : value) {
            FieldPathScope scope(ctx, index);
            (void)ReadValue(item, out[index], ctx);
            ++index;
        }
        return true;
    }
    static nlohmann::json Write(const std::array<V, N>& value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(FieldCodec<V>::Write(element));
        }
        return array;
    }
};

// null empties it; anything else must be a valid V.
template <class V>
struct FieldCodec<std::optional<V>, void> {
    static bool Read(const nlohmann::json& value, std::optional<V>& out, LoadContext& ctx) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        const bool hadValue = out.has_value();
        if (!hadValue) {
            out.emplace();
        }
        if (!FieldCodec<V>::Read(value, *out, ctx)) {
            if (!hadValue) {
                out.reset();
            }
            return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::optional<V>& value) {
        return value.has_value() ? FieldCodec<V>::Write(*value) : nlohmann::json(nullptr);
    }
};

// A JSON object replaces the whole map; a bad entry is logged and left out.
template <class V, class C, class A>
struct FieldCodec<std::map<std::string, V, C, A>, void> {
    using Map = std::map<std::string, V, C, A>;
    static bool Read(const nlohmann::json& value, Map& out, LoadContext& ctx) {
        return detail::ReadStringMap(value, out, ctx);
    }
    static nlohmann::json Write(const Map& value) { return detail::WriteStringMap(value); }
};

template <class V, class H, class E, class A>
struct FieldCodec<std::unordered_map<std::string, V, H, E, A>, void> {
    using Map = std::unordered_map<std::string, V, H, E, A>;
    static bool Read(const nlohmann::json& value, Map& out, LoadContext& ctx) {
        return detail::ReadStringMap(value, out, ctx);
    }
    static nlohmann::json Write(const Map& value) { return detail::WriteStringMap(value); }
};

}  // namespace engine
