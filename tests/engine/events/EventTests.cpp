/*
 * Checks how an event keeps, calls and drops its subscribers, using the order of handler calls as
 * evidence. The fixture owns one Event<int>, three listeners and a string log they share, so a
 * test subscribes, raises with a number and compares the whole log with the expected sequence.
 * Later tests change the subscriptions from inside a running handler, raise again from a handler,
 * or destroy the event while it is being raised. The last ones use a static event shared by a
 * whole class and count heap allocations around Raise.
 */
#include "engine/events/Event.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>


namespace {

using engine::Event;
using engine::EventToken;

// A subscriber that writes its name into a shared log each time one of its methods runs.
struct Listener {
    // The log is kept by reference, so it must outlive the listener; the name is moved in and
    // owned.
    Listener(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    // Each method writes its own separator, so one entry tells both who ran and which method: for
    // listener a and value 1 they give "a:1", "a+1" and "ac1".
    void OnValue(int value) { mLog.push_back(mName + ":" + std::to_string(value)); }
    void OnValueAgain(int value) { mLog.push_back(mName + "+" + std::to_string(value)); }
    void OnConst(int value) const { mLog.push_back(mName + "c" + std::to_string(value)); }

    std::vector<std::string>& mLog;
    std::string mName;
};

struct EventTest : ::testing::Test {
    // Declared before the listeners because they bind to it while the fixture is being built.
    std::vector<std::string> log;
    Event<int> event;
    Listener a{log, "a"};
    Listener b{log, "b"};
    Listener c{log, "c"};

    // Subscribes a callable without an owner, so the returned token is the way to remove this one
    // subscription. The name is captured by value because the callable outlives this call.
    EventToken AddNamed(const std::string& name) {
        return event.Add([this, name](int v) { log.push_back(name + ":" + std::to_string(v)); });
    }
};

TEST_F(EventTest, RaisesInSubscriptionOrderAcrossMethodsAndCallables) {
    event.Add(&b, &Listener::OnValue);
    (void)AddNamed("f");
    event.Add(&a, &Listener::OnValue);
    // The pointer to const can only go with a const method, so this covers that form of Add. Its
    // entry is "cc1": the name c, the mark c and the value.
    event.Add(static_cast<const Listener*>(&c), &Listener::OnConst);
    event.Raise(1);
    // The call operator must act as Raise does, so the second half of the log repeats the same
    // four handlers with 2.
    event(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "f:1", "a:1", "cc1", "b:2", "f:2", "a:2", "cc2"}));
    EXPECT_EQ(event.Count(), 4);
    EXPECT_TRUE(event.HasSubscribers());
}

TEST_F(EventTest, EmptyEventRaisesNothing) {
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_EQ(event.Count(), 0);
    event.Raise(3);
    // An empty callable and a null owner are both refused at Add, so Raise never meets a handler
    // it cannot call and Count stays 0.
    EXPECT_FALSE(event.Add(Event<int>::Function{}).IsValid());
    event.Add(static_cast<Listener*>(nullptr), &Listener::OnValue);
    EXPECT_EQ(event.Count(), 0);
}

// The first two subscriptions are equal in owner and method. One Remove takes one of them, so the
// raise still logs "a:1" once; the second Remove takes the other and the third finds nothing.
TEST_F(EventTest, RemoveComparesOwnerAndMethodAndTakesOneOfTwins) {
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValueAgain);
    event.Add(&b, &Listener::OnValue);
    EXPECT_FALSE(event.Remove(&c, &Listener::OnValue));
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a+1", "b:1"}));
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValueAgain));
    EXPECT_TRUE(event.Remove(&b, &Listener::OnValue));
    EXPECT_FALSE(event.HasSubscribers());
}

// A subscriber that inherits its handler, and a second base placed before it in memory.
struct Padding {
    // The virtual destructor and the int give this base a size of its own, which moves the
    // Listener part of a derived object away from the object's start.
    virtual ~Padding() = default;
    int mPad = 0;
};
struct DerivedListener : Padding, Listener {
    using Listener::Listener;
};

TEST_F(EventTest, OwnerOfADerivedClassSubscribesAnInheritedMethod) {
    DerivedListener derived(log, "d");
    // The method belongs to Listener while the pointer is to the derived object, so the call has
    // to run on the Listener part at its shifted address. The logged name "d" shows that it did.
    event.Add(&derived, &Listener::OnValue);
    event.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"d:4"}));
    // The pointer given to Add is the key, not the base subobject's address.
    EXPECT_EQ(event.RemoveAll(static_cast<Listener*>(&derived)), 0);
    EXPECT_TRUE(event.Remove(&derived, &Listener::OnValue));
    EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(EventTest, TokenRemovesOnlyItsOwnSubscription) {
    const EventToken first = AddNamed("f");
    const EventToken second = AddNamed("g");
    Event<int> other;
    // This token is the first its event hands out, just as first is in the fixture's event. It
    // must still be refused here, so a token has to tell events apart and not only positions.
    const EventToken foreign = other.Add([](int) {});
    EXPECT_NE(first, second);
    EXPECT_FALSE(event.Remove(foreign));
    EXPECT_FALSE(event.Remove(EventToken{}));
    EXPECT_TRUE(event.Remove(first));
    // A used token stays spent; removing with it again reports false and leaves g alone.
    EXPECT_FALSE(event.Remove(first));
    event.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"g:5"}));
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(EventTest, RemoveAllTakesEveryMethodAndOwnedCallableOfThatOwnerOnly) {
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValueAgain);
    (void)event.Add(&a, [this](int) { log.push_back("owned by a"); });
    (void)AddNamed("f");
    // Three subscriptions name a as owner: two methods and one callable. The handler of b and the
    // callable without an owner stay.
    EXPECT_EQ(event.RemoveAll(&a), 3);
    EXPECT_EQ(event.RemoveAll(&a), 0);
    // A null owner matches nothing, not even the callable that was added without an owner.
    EXPECT_EQ(event.RemoveAll(nullptr), 0);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "f:1"}));
    EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventTest, HandlerRemovingItselfRunsOnceAndLaterHandlersStillRun) {
    // Declared before Add because the handler captures it by reference and reads it when raised,
    // after the assignment has given it its value.
    EventToken self;
    self = event.Add([&](int v) {
        log.push_back("self:" + std::to_string(v));
        EXPECT_TRUE(event.Remove(self));
        // The first removal counts at once, although the handler is still running, so a second one
        // finds nothing.
        EXPECT_FALSE(event.Remove(self));
    });
    event.Add(&a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(event.Count(), 1);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"self:1", "a:1", "a:2"}));
}

TEST_F(EventTest, HandlerRemovedByAnotherDuringRaiseIsNotCalledIfStillAhead) {
    event.Add(&a, &Listener::OnValue);
    (void)event.Add([&](int) {
        event.Remove(&a, &Listener::OnValue); // already called: nothing changes for this raise
        event.Remove(&c, &Listener::OnValue); // still ahead: must be skipped
    });
    event.Add(&b, &Listener::OnValue);
    event.Add(&c, &Listener::OnValue);
    // The first raise calls a, the remover and b, and skips c. In the second, a is gone as well,
    // so only b logs.
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventTest, RemoveAllDuringRaiseSkipsTheOwnersRemainingHandlers) {
    (void)event.Add([&](int) { event.RemoveAll(&b); });
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValueAgain);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    // The remover and a are left; both subscriptions of b were dropped, and neither ran because
    // they came after the remover.
    EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    bool added = false;
    (void)event.Add([&](int) {
        if (!added) {
            added = true;
            event.Add(&b, &Listener::OnValue);
            // The new handler is counted straight away even though this raise will not call it.
            EXPECT_EQ(event.Count(), 3);
        }
    });
    event.Add(&a, &Listener::OnValue);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "b:2"}));
}

TEST_F(EventTest, HandlerAddedAndRemovedInTheSameRaiseNeverRuns) {
    (void)event.Add([&](int) {
        event.Add(&b, &Listener::OnValue);
        EXPECT_TRUE(event.Remove(&b, &Listener::OnValue));
    });
    // Each raise adds and removes b again, so the count returns to 1 both times and b never logs.
    event.Raise(1);
    event.Raise(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventTest, NestedRaiseCallsEachLiveHandlerAndSettlesAfterTheOuterRaise) {
    EventToken late;
    (void)event.Add([&](int v) {
        log.push_back("outer:" + std::to_string(v));
        if (v == 1) {
            late = AddNamed("late");
            // The handler named late was added just before this nested raise, but the outer raise
            // is still running, so it is not called here either. It first runs in the separate
            // raise with 3, as the last in order.
            event.Raise(2);
        }
    });
    (void)event.Add([&](int v) {
        log.push_back("second:" + std::to_string(v));
        if (v == 2) {
            event.RemoveAll(&c); // removes c inside the nested raise, before either raise reaches it
        }
    });
    event.Add(&c, &Listener::OnValue);
    event.Raise(1);
    // The nested raise finishes first, hence "second:2" before "second:1". By then c has been
    // removed, so the outer raise passes over it too.
    EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "outer:2", "second:2", "second:1"}));
    log.clear();
    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:3", "second:3", "late:3"}));
}

// The object that owns the event is destroyed by one of its handlers.
struct Door {
    Event<> Opened;
};

TEST(EventDestroyTest, HandlerDestroyingTheEventsOwnerStopsTheRaiseSafely) {
    auto door = std::make_unique<Door>();
    int calls = 0;
    (void)door->Opened.Add([&] { ++calls; });
    (void)door->Opened.Add([&] {
        ++calls;
        // This destroys the event while its Raise is still on the stack. Raise must then return
        // without reading the event again, so the third handler is not called and calls stops at
        // 2.
        door.reset();
    });
    (void)door->Opened.Add([&] { ++calls; });
    door->Opened.Raise();
    EXPECT_EQ(door, nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(EventDestroyTest, DestroyInsideANestedRaiseUnwindsBothRaises) {
    auto door = std::make_unique<Door>();
    int depth = 0;
    int after = 0;
    (void)door->Opened.Add([&] {
        if (++depth == 1) {
            // The nested call runs this same handler at depth 2, which destroys the door. When
            // control comes back here the event no longer exists, and the outer raise must notice
            // that as well, or the second handler would run and after would not be 0.
            door->Opened.Raise();
            return;
        }
        door.reset();
    });
    (void)door->Opened.Add([&] { ++after; });
    door->Opened.Raise();
    EXPECT_EQ(door, nullptr);
    EXPECT_EQ(after, 0);
}

// A class-wide event: every instance reports through the same static member.
struct Task {
    static inline Event<const std::string&, int> OnTaskCompleted;
    void Complete() { OnTaskCompleted.Raise(mName, mTarget); }
    std::string mName = "distance";
    int mTarget = 500;
};

TEST(EventClassWideTest, StaticEventPassesReferenceArguments) {
    std::string seen;
    int target = 0;
    const EventToken token = Task::OnTaskCompleted.Add([&](const std::string& name, int t) {
        seen = name;
        target = t;
    });
    Task().Complete();
    EXPECT_EQ(seen, "distance");
    EXPECT_EQ(target, 500);
    // The event is static and outlives this test, while the handler refers to local variables, so
    // it must be removed before they go out of scope.
    EXPECT_TRUE(Task::OnTaskCompleted.Remove(token));
    EXPECT_FALSE(Task::OnTaskCompleted.HasSubscribers());
}

TEST_F(EventTest, RaiseDoesNotAllocateEvenWhenAHandlerRemovesItself) {
    event.Add(&a, &Listener::OnConst);
    int hits = 0;
    EventToken self;
    self = event.Add([&](int) {
        ++hits;
        event.Remove(self);
    });
    (void)event.Add([&](int) { ++hits; });
    // Room for the log entries is made beforehand, so growth of the vector is not counted as an
    // allocation by Raise.
    log.reserve(16);
    const long before = static_cast<long>(engine::bench::AllocationCount());
    event.Raise(1);
    event.Raise(2);
    const long after = static_cast<long>(engine::bench::AllocationCount());
    // The only allocations allowed are the listener's own log strings (two raises, one line each).
    EXPECT_LE(after - before, 2 * 2);
    // The first raise hits both counting handlers, the second only the one that did not remove
    // itself: 2 + 1 = 3.
    EXPECT_EQ(hits, 3);

    Event<int> quiet;
    int sum = 0;
    (void)quiet.Add([&](int v) { sum += v; });
    const long quietBefore = static_cast<long>(engine::bench::AllocationCount());
    for (int i = 0; i < 100; ++i) {
        quiet.Raise(i);
    }
    // Nothing is logged here, so the limit is exact: a hundred raises may not allocate once.
    EXPECT_EQ(static_cast<long>(engine::bench::AllocationCount()), quietBefore);
    // The sum of 0 to 99 is 4950, which shows that each raise reached the handler once with its
    // own value.
    EXPECT_EQ(sum, 4950);
}

} // namespace
