#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <> struct EnumNames<ImageType> {
    static constexpr EnumEntry<ImageType> kEntries[] = {
        {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
};
template <> struct EnumNames<FillMethod> {
    static constexpr EnumEntry<FillMethod> kEntries[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
};

// An interface picture: a sprite by resource path (none: a plain rectangle of its colour) tinted by
// its colour, drawn whole (Simple), nine-sliced by the sprite's border (Sliced), or partly (Filled:
// fillAmount 0..1 of it, horizontally from fillOrigin 0 left / 1 right, vertically from 0 bottom /
// 1 top, or radially from fillOrigin 0 bottom, 1 right, 2 top, 3 left, clockwise or not). With
// coverOutside the image covers its whole canvas in its colour except the sprite's shape, which
// stays open: an inverse mask, as an iris transition uses it.
class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool coverOutside = false;

    static void DeclareFields(FieldSet<Image>& fields);
};

} // namespace engine
