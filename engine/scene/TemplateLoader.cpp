/*
 * Turns JSON nodes into live object trees. Instantiate and LoadSceneObjects each set up a Build,
 * which carries the file name, the ids seen so far and the references still open, and pass it down
 * through the recursive BuildNode. A nested template gets a Build of its own. The order matters:
 * the whole tree is built first, then Resolve fills in the references, and only then does
 * World::FinishConstruction run.
 */
#include "engine/scene/TemplateLoader.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr int kMaxTemplateDepth = 16; // nested template instances; guards against a template including itself

// Returns false both for a missing key and for a bad value, but logs only the latter. out is
// written only on success, so callers must not use it after false.
bool ReadVec3(const nlohmann::json& node, const char* key, glm::vec3& out, const std::string& file) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number()) {
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    }
    LogError("Asset error: " + file + ": field '" + key + "' has invalid value " + it->dump().substr(0, 80) +
             "; keeping the default");
    return false;
}

std::string LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

TemplateLoader::TemplateLoader(World& world, Resources& resources) : mWorld(world), mResources(resources) {}

// Keys that are absent or of the wrong type leave the object as it is. On a template instance, the
// values set by the template therefore survive unless the instance node overrides them.
void TemplateLoader::ApplyObjectKeys(const nlohmann::json& node, GameObject& object, Build& build) {
    if (auto it = node.find("name"); it != node.end() && it->is_string()) object.SetName(it->get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) object.SetTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
            object.SetLayer(it->get<int>());
        } else {
            LogError("Asset error: " + build.File + ": field 'layer' has invalid value " + it->dump() +
                     "; keeping the default");
        }
    }
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) object.mActiveSelf = it->get<bool>();
    Transform& t = object.GetTransform();
    glm::vec3 v;
    if (ReadVec3(node, "position", v, build.File)) t.SetLocalPosition(v);
    if (ReadVec3(node, "rotation", v, build.File)) t.SetLocalEulerAngles(v);
    if (ReadVec3(node, "scale", v, build.File)) t.SetLocalScale(v);
    // The id belongs to the file that contains this node, so an instance root is also registered
    // with the outer file under the outer node's id. If an id occurs twice in a file, the later
    // registration wins.
    if (auto it = node.find("id"); it != node.end() && it->is_string()) build.Ids[it->get<std::string>()] = &object;
}

void TemplateLoader::AddComponents(const nlohmann::json& node, GameObject& object, Build& build) {
    auto list = node.find("components");
    if (list == node.end()) return;
    if (!list->is_array()) {
        LogError("Asset error: " + build.File + ": field 'components' has invalid value; keeping the default");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        auto typeIt = entry.find("type");
        if (!entry.is_object() || typeIt == entry.end() || !typeIt->is_string()) {
            LogError("Asset error: " + build.File + ": a component of '" + object.Name() + "' has no type");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = mWorld.Types().Find(typeName);
        if (type == nullptr) {
            LogError("Asset error: " + build.File + ": unknown component type '" + typeName + "' on '" +
                     object.Name() + "'");
            continue;
        }
        std::unique_ptr<Component> component = type->Create();
        if (!component) continue;
        if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) component->mEnabled = it->get<bool>();
        Component* raw = component.get();
        // Fields are read before the component is attached, so AttachComponent receives it with
        // its values and enabled flag in place.
        if (auto fields = entry.find("fields"); fields != entry.end() && fields->is_object()) {
            // Base types first, so a derived type's declaration can rely on its base's values.
            const TypeInfo* chain[16];
            int length = 0;
            // Collects from the derived type up to its bases; the read loop below runs backwards
            // over the result. For a type with one base, chain is {type, base}, and index 1 is
            // read before index 0.
            for (const TypeInfo* t = type; t != nullptr && length < 16; t = t->Base()) chain[length++] = t;
            LoadContext ctx;
            ctx.file = build.File;
            ctx.user = build.Resolver;
            for (int i = length - 1; i >= 0; --i) {
                if (const FieldSetBase* set = chain[i]->Fields()) {
                    ctx.fieldPath = object.Name() + "." + typeName;
                    set->ReadAll(chain[i]->Cast(*raw), *fields, ctx);
                }
            }
        }
        object.AttachComponent(std::move(component), *type);
    }
}

// Returns nullptr when the node is unusable; the loop over children ignores that, so one bad child
// does not cost its siblings. On a template instance, plain keys such as position replace the
// template's values, while components and children listed on the node are added to those the
// template already built.
GameObject* TemplateLoader::BuildNode(const nlohmann::json& node, Transform* parent, Build& build) {
    if (!node.is_object()) {
        LogError("Asset error: " + build.File + ": an object entry is not an object");
        return nullptr;
    }
    GameObject* object = nullptr;
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        const std::string path = it->get<std::string>();
        const nlohmann::json* nested = mResources.LoadJson(path);
        // Depth counts template levels, not child levels. The outer file has depth 0, so nesting
        // works down to depth 16, and a template node found there is refused.
        if (nested == nullptr || build.Depth >= kMaxTemplateDepth) {
            LogError("Asset error: " + build.File + ": template '" + path + "' could not be used");
            if (auto required = node.find("required"); required != node.end() && required->is_boolean() &&
                                                       required->get<bool>()) {
                ReportFatal(path, nested == nullptr ? "template" : "template nested too deeply");
            }
            return nullptr;
        }
        // A nested template has ids of its own: two instances of one template must each resolve
        // their "#id" references to their own parts, not to the other copy's.
        ReferenceResolver nestedResolver;
        Build nestedBuild;
        nestedBuild.File = path;
        nestedBuild.Scene = build.Scene;
        nestedBuild.Resolver = &nestedResolver;
        nestedBuild.Depth = build.Depth + 1;
        object = BuildNode(*nested, parent, nestedBuild);
        if (object == nullptr) return nullptr;
        // Must happen here, while nestedResolver is alive: it is local to this block, and the
        // outer Resolve sees only the outer Build.
        Resolve(nestedBuild);
        // Set before ApplyObjectKeys below, so a name on the instance node wins over the
        // template's file name.
        object->SetName(LastSegment(path));
    } else {
        object = &mWorld.CreateObjectUnderConstruction("GameObject", parent, build.Scene);
    }
    ApplyObjectKeys(node, *object, build);
    AddComponents(node, *object, build);
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) BuildNode(child, &object->GetTransform(), build);
    }
    return object;
}

// Runs after the tree is complete because a reference may name an object that appears later in the
// file. An unknown id is logged and resolved to nullptr, so the field still gets an answer.
void TemplateLoader::Resolve(Build& build) {
    for (ReferenceResolver::Pending& pending : build.Resolver->Items()) {
        auto it = build.Ids.find(pending.Id);
        if (it == build.Ids.end()) {
            LogError("Asset error: " + build.File + ": field '" + pending.FieldPath + "' refers to unknown id '#" +
                     pending.Id + "'");
            pending.Resolve(nullptr);
        } else {
            pending.Resolve(it->second);
        }
    }
}

GameObject* TemplateLoader::Instantiate(std::string_view path, const Options& options) {
    const nlohmann::json* json = mResources.LoadJson(path);
    if (json == nullptr) {
        LogError("Template not found: " + std::string(path));
        return nullptr;
    }
    ReferenceResolver resolver;
    Build build;
    build.File = std::string(path);
    build.Scene = mWorld.ActiveScene();
    build.Resolver = &resolver;
    GameObject* root = BuildNode(*json, options.Parent, build);
    if (root == nullptr) return nullptr;
    root->SetName(LastSegment(path));
    // The option can only switch the root off: with Active true, an "active": false in the file
    // still holds.
    if (!options.Active) root->mActiveSelf = false;
    Transform& t = root->GetTransform();
    // An explicit pose is in world space and takes precedence over WorldPositionStays.
    if (options.OverridePose) {
        t.SetPosition(options.Position);
        t.SetRotation(options.Rotation);
    } else if (options.Parent != nullptr && options.WorldPositionStays) {
        // The pose from the file was stored as a local one; setting it again as a world pose
        // converts it. With an unrotated, unscaled parent at (10, 0, 0), a file position of (1, 0,
        // 0) ends as local (-9, 0, 0). Scale stays local.
        const glm::vec3 position = t.LocalPosition();
        const glm::quat rotation = t.LocalRotation();
        t.SetPosition(position);
        t.SetRotation(rotation);
    }
    Resolve(build);
    mWorld.FinishConstruction(*root);
    return root;
}

GameObject* TemplateLoader::Instantiate(std::string_view path, Transform* parent, bool worldPositionStays) {
    Options options;
    options.Parent = parent;
    options.WorldPositionStays = worldPositionStays;
    return Instantiate(path, options);
}

// Does nothing without a handler. The existence check only chooses the wording, to tell an
// unreadable file from a missing one.
void TemplateLoader::ReportFatal(std::string_view path, std::string_view what) {
    if (!mFatal) return;
    const bool exists = mResources.Exists(path, ResourceKind::Template);
    mFatal(path, std::string("the ") + std::string(what) + (exists ? " cannot be read (see the asset error above)" : " file is missing"));
}

// One Build serves all roots, so a reference may point from one root's tree into another's. The
// result is true even if single nodes were skipped or the list is empty.
bool TemplateLoader::LoadSceneObjects(std::string_view path, int scene) {
    const nlohmann::json* json = mResources.LoadJson(path);
    if (json == nullptr) {
        LogError("Scene not found: " + std::string(path));
        ReportFatal(path, "scene");
        return false;
    }
    auto objects = json->find("objects");
    if (objects == json->end() || !objects->is_array()) {
        LogError("Asset error: " + std::string(path) + ": field 'objects' is missing");
        if (mFatal) mFatal(path, "the scene has no 'objects' list");
        return false;
    }
    ReferenceResolver resolver;
    Build build;
    build.File = std::string(path);
    build.Scene = scene;
    build.Resolver = &resolver;
    std::vector<GameObject*> roots;
    for (const nlohmann::json& node : *objects) {
        if (GameObject* root = BuildNode(node, nullptr, build)) roots.push_back(root);
    }
    Resolve(build);
    // Creation steps run root by root in file order, after every object exists.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    // The roots are held through Ref and checked at each turn, so one that no longer exists when
    // its turn comes is skipped.
    for (const Ref<GameObject>& ref : refs) {
        if (GameObject* root = ref.Get()) mWorld.FinishConstruction(*root);
    }
    return true;
}

} // namespace engine
