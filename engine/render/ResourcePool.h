#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Slot table behind the render ids: the low 24 bits of an id are slot + 1, the high 8 bits the
// slot's generation, so a stale id finds nothing. Freed slots are reused, keeping tables compact.
template <typename T>
class ResourcePool {
public:
    static constexpr uint32_t kSlotBits = 24;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1u;

    uint32_t Add(T value) {
        uint32_t slot;
        if (!mFree.empty()) {
            slot = mFree.back();
            mFree.pop_back();
        } else {
            slot = static_cast<uint32_t>(mSlots.size());
            if (slot >= kSlotMask) {
                return 0;
            }
            mSlots.emplace_back();
        }
        Slot& s = mSlots[slot];
        s.Value.emplace(std::move(value));
        return (static_cast<uint32_t>(s.Generation) << kSlotBits) | (slot + 1);
    }

    T* Get(uint32_t id) {
        const uint32_t slot = (id & kSlotMask) - 1u;
        if ((id & kSlotMask) == 0 || slot >= mSlots.size()) {
            return nullptr;
        }
        Slot& s = mSlots[slot];
        if (!s.Value || s.Generation != static_cast<uint8_t>(id >> kSlotBits)) {
            return nullptr;
        }
        return &*s.Value;
    }
    const T* Get(uint32_t id) const { return const_cast<ResourcePool*>(this)->Get(id); } // same lookup, read-only result

    bool Remove(uint32_t id) {
        if (Get(id) == nullptr) {
            return false;
        }
        const uint32_t slot = (id & kSlotMask) - 1u;
        mSlots[slot].Value.reset();
        ++mSlots[slot].Generation;
        mFree.push_back(slot);
        return true;
    }

    size_t Count() const { return mSlots.size() - mFree.size(); }

    // Visits (id, value) of every live entry.
    template <typename F>
    void ForEach(F&& visit) {
        for (uint32_t slot = 0; slot < mSlots.size(); ++slot) {
            if (mSlots[slot].Value) {
                visit((static_cast<uint32_t>(mSlots[slot].Generation) << kSlotBits) | (slot + 1), *mSlots[slot].Value);
            }
        }
    }

private:
    struct Slot {
        std::optional<T> Value;
        uint8_t Generation = 0;
    };
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
};

} // namespace engine
