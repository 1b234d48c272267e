/*
 * Scans the components of a template's root object in one pass, taking the difficulty from the
 * Room entry and the extent from the first BoxCollider. Required parts are checked only after the
 * scan, so their order in the file does not matter. Each failure sets a reason through SetError
 * and returns an empty result.
 */
#include "street/RoomTemplate.h"

#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

namespace {

// On a bad element, out may already hold the earlier ones, so callers must drop it on false.
bool ReadVec3(const nlohmann::json& value, float out[3]) {
    if (!value.is_array() || value.size() != 3) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

} // namespace

std::optional<RoomTemplate> RoomTemplate::Read(engine::Resources& resources, std::string_view path, std::string* error) {
    const nlohmann::json* json = resources.LoadJson(path);
    if (json == nullptr || !json->is_object()) {
        SetError(error, "missing template");
        return std::nullopt;
    }
    RoomTemplate room;
    room.path = std::string(path);
    room.name = engine::Resources::AssetName(path);
    bool hasRoom = false;
    bool hasFloor = false;
    const auto components = json->find("components");
    if (components != json->end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (!component.is_object()) continue;
            const auto type = component.find("type");
            if (type == component.end() || !type->is_string()) continue;
            // Static, so the reference below stays valid past this statement. A component without
            // a fields object then reads as one with no fields set.
            static const nlohmann::json kEmpty = nlohmann::json::object();
            const auto fieldsIt = component.find("fields");
            const nlohmann::json& fields = fieldsIt != component.end() && fieldsIt->is_object() ? *fieldsIt : kEmpty;
            if (*type == "Room") {
                hasRoom = true;
                const auto difficulty = fields.find("difficulty");
                if (difficulty != fields.end() && difficulty->is_number_integer()) {
                    room.difficulty = difficulty->get<int>();
                }
            } else if (*type == "BoxCollider" && !hasFloor) {
                // These defaults stand in for absent fields only; a field that is present but
                // malformed rejects the whole template.
                float size[3] = {1.0f, 1.0f, 1.0f};
                float center[3] = {0.0f, 0.0f, 0.0f};
                const auto sizeIt = fields.find("size");
                if (sizeIt != fields.end() && !ReadVec3(*sizeIt, size)) {
                    SetError(error, "floor size is not three numbers");
                    return std::nullopt;
                }
                const auto centerIt = fields.find("center");
                if (centerIt != fields.end() && !ReadVec3(*centerIt, center)) {
                    SetError(error, "floor center is not three numbers");
                    return std::nullopt;
                }
                hasFloor = true;
                room.length = size[2];
                // A size of 30 with centre 5 spans -10 to 20 along z, so the offset is 15 - 5 =
                // 10.
                room.offset = size[2] * 0.5f - center[2];
            }
        }
    }
    if (!hasRoom) {
        SetError(error, "no Room component on the root");
        return std::nullopt;
    }
    if (!hasFloor) {
        SetError(error, "no floor BoxCollider on the root");
        return std::nullopt;
    }
    // The negated comparison also rejects NaN, which a test for length <= 0 would let through.
    if (!(room.length > 0.0f)) {
        SetError(error, "floor length is not positive");
        return std::nullopt;
    }
    return room;
}
