#pragma once

#include <cstdint>

namespace engine {

// Opaque handles to render resources. 0 is "none"; the low 24 bits are a slot and the high 8 bits
// a generation, so a handle to a destroyed resource is refused instead of reaching its successor.
struct MeshId {
    uint32_t Value = 0;
    bool IsValid() const { return Value != 0; }
    friend bool operator==(MeshId, MeshId) = default;
};

struct MaterialId {
    uint32_t Value = 0;
    bool IsValid() const { return Value != 0; }
    friend bool operator==(MaterialId, MaterialId) = default;
};

struct TextureId {
    uint32_t Value = 0;
    bool IsValid() const { return Value != 0; }
    friend bool operator==(TextureId, TextureId) = default;
};

// A camera whose target is the default RenderTargetId draws to the screen.
struct RenderTargetId {
    uint32_t Value = 0;
    bool IsValid() const { return Value != 0; }
    friend bool operator==(RenderTargetId, RenderTargetId) = default;
};

} // namespace engine
