#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

// The records of type T directly in a folder together with their resource paths, for loaders that
// must name the file of a record they reject or key a record by its asset name. Same rules as
// Resources::LoadAll: folder order, files declaring another "$type" skipped silently, broken files
// logged by the loader and left out.
template <class T>
std::vector<std::pair<std::string, const T*>> LoadRecordsWithPaths(engine::Resources& resources,
                                                                    std::string_view folder) {
    std::vector<std::pair<std::string, const T*>> records;
    for (const std::string& path : resources.List(folder, engine::ResourceKind::Record)) {
        const nlohmann::json* json = resources.LoadJson(path);
        if (json == nullptr) {
            continue;
        }
        if (json->is_object()) {
            const auto type = json->find("$type");
            if (type != json->end() && type->is_string() && type->template get_ref<const std::string&>() != T::kTypeName) {
                continue;
            }
        }
        if (const T* record = resources.Load<T>(path)) {
            records.emplace_back(path, record);
        }
    }
    return records;
}
