/*
 * Drives the console's toolkit directly: its message answers are looked up by the question's text,
 * and its timers tick while RunUntil waits for a condition.
 */
#include <gtest/gtest.h>

#include "cli/ConsoleToolkit.h"

namespace tavrion {
namespace {

// Nobody sits at the console: a question not answered on the command line must get the answer
// that does nothing.
TEST(ConsoleToolkit, AQuestionGetsItsGivenAnswerOrTheSafeOne) {
    ConsoleToolkit toolkit;
    toolkit.answers["OK to abort?"] = MessageAnswer::Ok;
    struct Case {
        const char* text;
        MessageButtons buttons;
        MessageAnswer answer;
    };
    for (const Case& c :
         {Case{"OK to abort?", MessageButtons::OkCancel, MessageAnswer::Ok},
          Case{"OK to close?", MessageButtons::OkCancel, MessageAnswer::Cancel},
          Case{"Read trim data from Flash?", MessageButtons::YesNo, MessageAnswer::No},
          Case{"Flash Erased", MessageButtons::Ok, MessageAnswer::Ok}}) {
        EXPECT_EQ(toolkit.ShowMessage(c.text, "Tavrion", c.buttons, MessageIcon::None), c.answer)
            << c.text;
        EXPECT_EQ(toolkit.LastMessage(), c.text);
    }
    EXPECT_EQ(toolkit.ChooseFile({}), std::nullopt) << "no file named, the chooser is cancelled";
}

TEST(ConsoleToolkit, TimersTickInRealTimeAndAStoppedOneNeverAgain) {
    ConsoleToolkit toolkit;
    int fast = 0;
    int slow = 0;
    // Both timers use the number 1, so the address of the counter is what tells them apart.
    const TimerId fastTimer{&fast, 1};
    toolkit.StartTimer(fastTimer, 10, [&] { ++fast; });
    toolkit.StartTimer({&slow, 1}, 40, [&] {
        if (++slow == 2)
            toolkit.StopTimer(fastTimer);
    });
    const long long start = toolkit.SteadyMilliseconds();
    // The slow timer stops the fast one at its second tick, after about 80 ms. Its fourth tick is
    // due at 4 x 40 = 160 ms, the least time checked below.
    toolkit.RunUntil([&] { return slow == 4; });
    EXPECT_GE(toolkit.SteadyMilliseconds() - start, 160);
    EXPECT_GE(fast, 3) << "the faster timer ticked more often while it ran";
    const int fastWhenStopped = fast;
    // One more slow tick gives a 10 ms timer that was still running time to show itself.
    toolkit.RunUntil([&] { return slow == 5; });
    EXPECT_EQ(fast, fastWhenStopped);
}

} // namespace
} // namespace tavrion
