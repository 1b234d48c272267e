/*
 * Finds the objects in template files that carry a given component by walking the parsed JSON, so
 * nothing is built in a world. TemplatesWithComponent runs ObjectsWithComponent on each listed
 * path and keeps the paths with a match; ObjectsWithComponent loads the document and lets Collect
 * descend through it. No state is kept between calls.
 */
#include "engine/scene/TemplateCatalogue.h"

#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The name must match exactly: a component whose type merely derives from typeName does not count.
// Malformed entries are passed over.
bool Carries(const nlohmann::json& node, std::string_view typeName) {
    const auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return false;
    for (const nlohmann::json& component : *components) {
        if (!component.is_object()) continue;
        const auto type = component.find("type");
        if (type != component.end() && type->is_string() && type->get_ref<const std::string&>() == typeName) {
            return true;
        }
    }
    return false;
}

std::string NameOf(const nlohmann::json& node) {
    const auto name = node.find("name");
    return name != node.end() && name->is_string() ? name->get<std::string>() : std::string();
}

// Adds a node before its children, so a matching root is the first entry; ObjectsWithComponent
// relies on this when it renames the front entry. The root has depth 0, and nodes deeper than 64
// are ignored, which bounds the recursion.
void Collect(const nlohmann::json& node, const std::string& path, std::string_view typeName,
             std::vector<TemplateCatalogue::Entry>& out, int depth) {
    if (!node.is_object() || depth > 64) return;
    if (Carries(node, typeName)) {
        const auto active = node.find("active");
        // Only an explicit false makes an object inactive; a missing or non-boolean value counts
        // as active.
        out.push_back({NameOf(node), path, !(active != node.end() && active->is_boolean() && !active->get<bool>())});
    }
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const nlohmann::json& child : *children) {
        const std::string name = child.is_object() ? NameOf(child) : std::string();
        // The root's name stays out of the paths: its child Torsos gets "Torsos", and
        // 01-body_default below that gets "Torsos/01-body_default".
        Collect(child, path.empty() ? name : path + "/" + name, typeName, out, depth + 1);
    }
}

} // namespace

std::vector<std::string> TemplateCatalogue::TemplatesWithComponent(Resources& resources, std::string_view folder,
                                                                   std::string_view typeName) {
    std::vector<std::string> result;
    for (const std::string& path : resources.List(folder, ResourceKind::Template)) {
        if (!ObjectsWithComponent(resources, path, typeName).empty()) result.push_back(path);
    }
    return result;
}

std::vector<TemplateCatalogue::Entry> TemplateCatalogue::ObjectsWithComponent(Resources& resources,
                                                                             std::string_view path,
                                                                             std::string_view typeName) {
    std::vector<Entry> result;
    const nlohmann::json* document = resources.LoadJson(path);
    if (document == nullptr) return result;
    Collect(*document, std::string(), typeName, result, 0);
    // The root is named like the template, whatever its file says.
    if (!result.empty() && result.front().Path.empty()) result.front().Name = Resources::AssetName(path);
    return result;
}

} // namespace engine
