#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

namespace engine {

// Something an interface object draws in its rectangle: its colour (alpha included) and whether
// pointers hit it.
class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    Color color = Color::White();
    bool raycastTarget = true;

    static void DeclareFields(FieldSet<Graphic>& fields) {
        fields.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
    }
    void OnDestroy() override;

    [[nodiscard]] float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // A widget's state colour (pressed, disabled), multiplied with the colour when drawn; not saved.
    [[nodiscard]] const Color& Tint() const { return mTint; }
    void SetTint(const Color& tint) { mTint = tint; }

private:
    Color mTint = Color::White();
};

} // namespace engine
