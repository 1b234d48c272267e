#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

// Shows a random one of its sprites on the image beside it, each time it is enabled.
class ImageRandomizer : public engine::Component {
public:
    static constexpr const char* kTypeName = "ImageRandomizer";

    std::vector<std::string> sprites;

    static void DeclareFields(engine::FieldSet<ImageRandomizer>& fields) { fields.Add("sprites", &ImageRandomizer::sprites); }
    void OnEnable() override;

private:
    engine::Ref<engine::Image> img;
};
