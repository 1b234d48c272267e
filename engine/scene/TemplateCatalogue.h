#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

// Reads template files without building them, for catalogues of items: which templates of a folder
// carry a component, and which objects inside one template do.
class TemplateCatalogue {
public:
    struct Entry {
        std::string Name;     // the object's name (a template's root is named like the template)
        std::string Path;     // "Torsos/01-body_default" below the template root; empty for the root
        bool ActiveSelf = true;
    };

    // Templates directly in folder whose root or any object below it carries a component of
    // typeName, in resource order (Resources::List). Broken files are skipped (logged by Resources).
    [[nodiscard]] static std::vector<std::string> TemplatesWithComponent(Resources& resources, std::string_view folder,
                                                                         std::string_view typeName);
    // Every object of the template at path (inactive ones too) carrying a component of typeName,
    // depth first in file order. Empty when the template is missing or broken.
    [[nodiscard]] static std::vector<Entry> ObjectsWithComponent(Resources& resources, std::string_view path,
                                                                 std::string_view typeName);
};

} // namespace engine
