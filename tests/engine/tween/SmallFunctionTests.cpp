/*
 * Checks a move-aware callable wrapper that keeps small captures inside itself and puts large ones
 * on the heap. Both kinds must survive a move with their state, leave the source empty, and
 * release what they own on Reset.
 */
#include "engine/tween/SmallFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::SmallFunction;

TEST(SmallFunctionTest, SmallCapturesStayInlineAndKeepTheirState) {
    int* target = nullptr;
    int total = 0;
    auto counter = [count = 0, &total, target]() mutable {
        (void)target;
        total += ++count;
    };
    static_assert(SmallFunction<void()>::FitsInline<decltype(counter)>);
    static_assert(SmallFunction<void()>::FitsInline<std::function<void()>>);
    SmallFunction<void()> call(counter);
    call();
    call();
    // The count is 2 at this point, so the third call adds 3; a restarted count would bring the
    // total to 4 instead of 6.
    SmallFunction<void()> moved = std::move(call);
    moved();
    EXPECT_EQ(total, 1 + 2 + 3); // the moved callable kept its own count
    EXPECT_FALSE(call);
}

TEST(SmallFunctionTest, LargeCapturesStillWorkFromTheHeap) {
    struct Big {
        char Bytes[200] = {};
    };
    static_assert(!SmallFunction<void()>::FitsInline<Big>);
    Big big;
    // Marking the last byte shows that the whole capture arrived.
    big.Bytes[199] = 9;
    int seen = 0;
    SmallFunction<void()> callback([big, &seen] { seen = big.Bytes[199]; });
    SmallFunction<void()> moved = std::move(callback);
    EXPECT_FALSE(callback);
    moved();
    EXPECT_EQ(seen, 9);
}

TEST(SmallFunctionTest, EmptySourcesGiveAnEmptyFunctionAndResultsPassThrough) {
    EXPECT_FALSE(SmallFunction<void()>(std::function<void()>{}));
    // An empty source must not be wrapped as a callable, or the bool test would be true for
    // something that cannot be called.
    EXPECT_FALSE(SmallFunction<int(int)>(static_cast<int (*)(int)>(nullptr)));
    SmallFunction<int(int)> twice([](int v) { return 2 * v; });
    EXPECT_EQ(twice(21), 42);
    // A callable with a result may fill a void slot; the result is dropped.
    SmallFunction<void(int)> dropped([](int v) { return v; });
    dropped(1);
    // Destroying or resetting releases what the callable owns.
    auto owned = std::make_shared<int>(5);
    SmallFunction<void()> holder([owned] {});
    // One owner is the local, the other the lambda's copy inside the wrapper.
    EXPECT_EQ(owned.use_count(), 2);
    holder.Reset();
    EXPECT_EQ(owned.use_count(), 1);
}

} // namespace
