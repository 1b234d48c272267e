#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Collects the references a template or scene makes to its own objects ("#id"), to be resolved
// once the whole tree exists.
class ReferenceResolver {
public:
    // resolve(object) receives the object with that id, or nullptr when there is none.
    void Add(std::string id, std::string fieldPath, std::function<void(GameObject*)> resolve) {
        mPending.push_back({std::move(id), std::move(fieldPath), std::move(resolve)});
    }
    struct Pending {
        std::string Id;
        std::string FieldPath;
        std::function<void(GameObject*)> Resolve;
    };
    std::vector<Pending>& Items() { return mPending; }

private:
    std::vector<Pending> mPending;
};

namespace detail {
template <class T, class G> T* ComponentOf(G* object) { return object->template GetComponent<T>(); }
} // namespace detail

template <class T>
struct FieldCodec<Ref<T>, void> {
    static bool Read(const nlohmann::json& value, Ref<T>& out, LoadContext& ctx) {
        if (value.is_null()) {
            out.Reset();
            return true;
        }
        if (!value.is_string()) return false;
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() < 2 || text[0] != '#' || ctx.user == nullptr) return false;
        auto* resolver = static_cast<ReferenceResolver*>(ctx.user);
        resolver->Add(text.substr(1), ctx.fieldPath, [&out](GameObject* object) {
            if (object == nullptr) {
                out.Reset();
            } else if constexpr (std::is_same_v<T, GameObject>) {
                out.Reset(object);
            } else {
                out.Reset(detail::ComponentOf<T>(object));
            }
        });
        return true;
    }
    static nlohmann::json Write(const Ref<T>&) { return nullptr; }
};

} // namespace engine
