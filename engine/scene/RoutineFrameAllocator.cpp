#include "engine/scene/RoutineFrameAllocator.h"

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* Next = nullptr;
};

struct FramePool {
    std::array<FreeBlock*, RoutineFrameAllocator::kClassCount> FreeLists{};
    std::vector<std::byte*> Chunks;
    std::byte* Cursor = nullptr;
    size_t Left = 0;
    size_t Live = 0;
};

// Blocks are multiples of 64 bytes carved from new-aligned chunks, so every frame keeps the
// alignment operator new gives. Never destroyed: a routine may be freed by a static destructor after this one would have run.
// Reachable from here, so leak checkers do not report the chunks.
FramePool& Pool() {
    static FramePool* pool = new FramePool();
    return *pool;
}

constexpr size_t ClassOf(size_t bytes) { return (bytes + RoutineFrameAllocator::kClassBytes - 1) / RoutineFrameAllocator::kClassBytes - 1; }

} // namespace

void* RoutineFrameAllocator::Allocate(size_t bytes) {
    if (bytes == 0 || bytes > kClassBytes * kClassCount) return ::operator new(bytes);
    FramePool& pool = Pool();
    const size_t index = ClassOf(bytes);
    ++pool.Live;
    if (FreeBlock* block = pool.FreeLists[index]) {
        pool.FreeLists[index] = block->Next;
        return block;
    }
    const size_t blockBytes = (index + 1) * kClassBytes;
    if (pool.Left < blockBytes) {
        pool.Chunks.reserve(pool.Chunks.size() + 1);
        auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
        pool.Chunks.push_back(chunk);
        pool.Cursor = chunk;
        pool.Left = kChunkBytes;
    }
    void* frame = pool.Cursor;
    pool.Cursor += blockBytes;
    pool.Left -= blockBytes;
    return frame;
}

void RoutineFrameAllocator::Free(void* frame, size_t bytes) noexcept {
    if (frame == nullptr) return;
    if (bytes == 0 || bytes > kClassBytes * kClassCount) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = Pool();
    --pool.Live;
    auto* block = static_cast<FreeBlock*>(frame);
    block->Next = pool.FreeLists[ClassOf(bytes)];
    pool.FreeLists[ClassOf(bytes)] = block;
}

size_t RoutineFrameAllocator::LiveFrames() { return Pool().Live; }

} // namespace engine
