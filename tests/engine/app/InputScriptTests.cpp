/*
 * Feeds script text to the input parser and checks the events it keeps, the warnings for lines it
 * drops, and how events are handed out frame by frame. A bad line costs only itself: the lines
 * after it are still parsed. Warnings are read through a LogCapture, created before Parse so that
 * it sees them.
 */
#include "engine/app/InputScript.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

using engine::ScriptEvent;

TEST(InputScript, ParsesEventsInFrameOrderAndSkipsBadLines) {
    engine::LogCapture log;
    const auto script = engine::InputScript::Parse(
        "# a comment\n"
        "30 resume\n"
        "10 pause   # trailing comment\n"
        "12 down 0 100 200.5\n"
        "13 move 0 110 200\n"
        "14 up 0 110 200\n"
        "15 key Escape\n"
        "x pause\n"
        "16 jump\n"
        "17 down 0 1\n"
        "40 quit\n",
        "test.txt");
    const auto& events = script.Events();
    // Eleven lines, less one comment and three bad ones, leave seven events. Sorting by frame
    // moves the resume of frame 30 from first to index 5, behind the key press of frame 15.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].Frame, 10);
    EXPECT_EQ(events[0].Type, ScriptEvent::Kind::Pause);
    EXPECT_EQ(events[1].Type, ScriptEvent::Kind::FingerDown);
    EXPECT_FLOAT_EQ(events[1].Y, 200.5f);
    EXPECT_EQ(events[4].Key, "Escape");
    EXPECT_EQ(events[5].Type, ScriptEvent::Kind::Resume);
    EXPECT_EQ(events[6].Type, ScriptEvent::Kind::Quit);
    EXPECT_TRUE(log.Contains("test.txt:8: expected '<frame> <event>', line skipped"));
    EXPECT_TRUE(log.Contains("test.txt:9: unknown event, line skipped"));
    EXPECT_TRUE(log.Contains("test.txt:10: expected '<finger> <x> <y>', line skipped"));
}

TEST(InputScript, CoordinatesThatAreNotFiniteAreRefused) {
    engine::LogCapture log;
    const auto script = engine::InputScript::Parse("1 down 0 nan 10\n"
                                                   "2 move 0 10 inf\n"
                                                   "3 move 0 -infinity 10\n"
                                                   "4 up 0 NAN 1\n"
                                                   "5 down 1 3e38 -3e38\n",
                                                   "hostile.txt");
    // Only the last line survives: 3e38 is huge but still below the largest float, about 3.4e38,
    // so it counts as finite.
    ASSERT_EQ(script.Events().size(), 1u);
    EXPECT_EQ(script.Events()[0].Frame, 5);
    for (int line = 1; line <= 4; ++line) {
        EXPECT_TRUE(log.Contains("hostile.txt:" + std::to_string(line) +
                                 ": coordinates must be finite numbers (not nan or inf), line skipped"))
            << line;
    }
}

TEST(InputScript, HandsOutEachFramesEventsOnce) {
    auto script = engine::InputScript::Parse("1 pause\n1 resume\n3 quit\n");
    std::vector<int64_t> seen;
    for (int64_t frame = 0; frame < 5; ++frame) {
        // Frames are asked for in rising order, as a main loop would. Frame 1 delivers both its
        // events in one call, and frames 0, 2 and 4 deliver none.
        script.ForFrame(frame, [&](const ScriptEvent& e) { seen.push_back(e.Frame); });
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 1, 3}));
}
