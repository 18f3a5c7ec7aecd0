// The random walk: after boot and the aquarium view, a long seeded sequence of whatever a game, a person or
// the engine may do to the host, with the host's invariants checked after every step.
//
// REEFUI_WALK_SEED, REEFUI_WALK_STEPS and REEFUI_WALK_SECONDS override the seed, the step count and the
// time bound. A failure prints the seed, the step, and the shortest sequence found that still breaks the
// same invariant on a fresh host, as scenario lines.
#include "fuzz/host_ops.h"
#include "ui/shop_frame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#ifndef REEFUI_WALK_STEPS
#define REEFUI_WALK_STEPS 1000000
#endif

namespace reef::reliability {
namespace {

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 0);
}

// What the invariant checks after an operation look at, drawn from the operation itself so that a replay
// of any part of the walk checks the same elements.
uint32_t CheckPick(const Op& op) {
    return op.r[0] * 2246822519u ^ op.r[4];
}

using Clock = std::chrono::steady_clock;

struct Failure {
    uint64_t step = 0; // a step of a walk counts as the walk does, wider than size_t on a 32-bit target
    Breach breach;
};

// Runs `ops` on a fresh host; the first broken invariant, if any.
std::optional<Failure> Replay(bool stand_in, const std::vector<Op>& ops) {
    HostDriver driver(stand_in);
    for (size_t i = 0; i < ops.size(); ++i) {
        driver.Run(ops[i]);
        driver.Forget();
        if (auto breach = driver.Check(CheckPick(ops[i]))) return Failure{i, *breach};
    }
    return std::nullopt;
}

bool BreaksSame(bool stand_in, const std::vector<Op>& ops, const std::string& invariant) {
    auto failure = Replay(stand_in, ops);
    return failure && failure->breach.invariant == invariant;
}

// The shortest sequence found that still breaks `invariant`: first the shortest tail of the prefix that does
// on its own, then pieces of it taken out while it still does. Bounded in trials and time.
std::vector<Op> Shrink(bool stand_in, std::vector<Op> ops, const std::string& invariant) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    int trials = 0;
    auto out_of_budget = [&] { return ++trials > 3000 || Clock::now() > deadline; };
    for (size_t tail = 1; tail < ops.size() && !out_of_budget(); tail *= 2) {
        std::vector<Op> part(ops.end() - long(tail), ops.end());
        if (BreaksSame(stand_in, part, invariant)) {
            ops = std::move(part);
            break;
        }
    }
    for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= ops.size() && ops.size() > 1;) {
            if (out_of_budget()) return ops;
            std::vector<Op> fewer(ops.begin(), ops.begin() + long(at));
            fewer.insert(fewer.end(), ops.begin() + long(at + chunk), ops.end());
            if (BreaksSame(stand_in, fewer, invariant))
                ops = std::move(fewer);
            else
                at += chunk;
        }
    }
    return ops;
}

// The sequence as scenario lines, by running it once more.
std::string Describe(bool stand_in, const std::vector<Op>& ops) {
    std::ostringstream text;
    if (stand_in) text << "game demo\n";
    text << "boot\nstate GS_VIEW_BASE true\n";
    HostDriver driver(stand_in);
    for (const Op& op : ops) {
        text << driver.Run(op) << "\n";
        driver.Forget();
        if (auto breach = driver.Check(CheckPick(op))) {
            text << "# here: " << breach->invariant << ": " << breach->detail << "\n";
            break;
        }
    }
    return text.str();
}

void Walk(bool stand_in, uint64_t default_steps) {
    const uint64_t seed = EnvNumber("REEFUI_WALK_SEED", 20240611);
    const uint64_t steps = EnvNumber("REEFUI_WALK_STEPS", default_steps);
    const uint64_t seconds = EnvNumber("REEFUI_WALK_SECONDS", 600);
    std::printf("random walk (%s game): seed %llu, %llu steps, at most %llu s\n",
                stand_in ? "stand-in" : "recording", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(steps), static_cast<unsigned long long>(seconds));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);

    Generator next{seed};
    HostDriver driver(stand_in);
    uint64_t done = 0;
    std::optional<Failure> failure;
    for (; done < steps; ++done) {
        if (done % 4096 == 0 && Clock::now() > deadline) break;
        const Op op = MakeOp(next);
        driver.Run(op);
        driver.Forget();
        if (auto breach = driver.Check(CheckPick(op))) {
            failure = Failure{done, *breach};
            break;
        }
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("random walk (%s game): %llu steps in %.1f s\n", stand_in ? "stand-in" : "recording",
                static_cast<unsigned long long>(done + (failure ? 1 : 0)), took);
    if (!failure) {
        if (done < steps)
            std::printf("random walk: stopped at the time bound after %llu of %llu steps\n",
                        static_cast<unsigned long long>(done), static_cast<unsigned long long>(steps));
        return;
    }

    Generator again{seed};
    std::vector<Op> prefix;
    for (uint64_t i = 0; i <= failure->step; ++i) prefix.push_back(MakeOp(again));
    std::vector<Op> shortest = Shrink(stand_in, prefix, failure->breach.invariant);
    ADD_FAILURE() << "seed " << seed << ", step " << failure->step << ": " << failure->breach.invariant
                  << ": " << failure->breach.detail << "\nshortest sequence found (" << shortest.size()
                  << " of " << prefix.size() << " steps):\n"
                  << Describe(stand_in, shortest);
}

// Behind the passive game, then behind the stand-in game: two hosts one after the other in one process, as
// the commands make them, so the panels must follow the registry to the second.
TEST(RandomWalk, InvariantsHoldBehindEitherGameOneHostAfterTheOther) {
    Walk(false, REEFUI_WALK_STEPS);
    Walk(true, REEFUI_WALK_STEPS);
}

// Found by the walk: a close raised by the game in a panel off the stack started its closing action, and
// when that ended, its handler took the player out of the view they were in.
TEST(RandomWalk, AnEventInAPanelOffTheStackChangesNoViewLater) {
    HostDriver driver(false);
    UIHost& host = driver.host();
    host.ChangeUIState(GS_VIEW_SHOP, true);
    const std::vector<int> shop = host.Stack();
    host.RaiseEvent(TAG_OBJECT_TOPMENU, {UE_TOUCH_UP, 1000, 0});
    EXPECT_EQ(host.SearchUI(TAG_OBJECT_TOPMENU, 5001)->action_state(), ActionState::Reset);
    for (int i = 0; i < 200; ++i) host.Tick(0.016f);
    EXPECT_EQ(host.CurrentState(), GS_VIEW_SHOP);
    EXPECT_EQ(host.Stack(), shop);
}

// Found by the fuzzer: a category near the ends of int overflowed the id of its strip. Whatever the game
// names, every strip stays hidden.
TEST(RandomWalk, TheGameMayNameAnyCategory) {
    HostDriver driver(false);
    UIHost& host = driver.host();
    const struct {
        int tag, last;
        void (*move)(int, int);
    } frames[] = {{TAG_SHOP, SHOP_TYPE_END, g_shop_move_category},
                  {TAG_INVEN, INVEN_TYPE_END, g_inven_move_category}};
    for (const auto& frame : frames) {
        for (int category : {INT_MIN, -1001, -1000, -1, frame.last + 1, 1000, 1001, INT_MAX}) {
            host.RunInContext(frame.tag, [&] { frame.move(category, category); });
            for (int c = 0; c <= frame.last; ++c)
                EXPECT_FALSE(host.SearchUI(frame.tag, 10000 + 1000 * c)->visible())
                    << "category " << category << " showed strip " << c << " of panel " << frame.tag;
        }
    }
}

// Found by the fuzzer: option values travel as floats, and one beyond int (a category or page the game
// named) was turned back into an int that cannot hold it.
TEST(RandomWalk, WholeNumberOptionsBeyondIntAreHeldAtItsEnds) {
    HostDriver driver(false);
    UIHost& host = driver.host();
    Element* number = host.MakeNumberFont(0, 0, 0, 0);
    const struct {
        float value;
        int expected;
    } cases[] = {{3e9f, INT_MAX}, {-3e9f, INT_MIN}, {std::nanf(""), 0}, {12.7f, 12}, {-12.7f, -12}};
    for (const auto& c : cases) {
        number->SetCustomEvent(IE_NUMBERFONT_NUMBER, c.value);
        EXPECT_EQ(number->as<NumberData>()->number, c.expected) << c.value;
    }
    Element* pager = host.SearchUI(TAG_SHOP, shop_frame::kPager);
    pager->SetCustomEvent(IE_SLIDE_INIT_PAGE, INT_MAX);
    EXPECT_EQ(host.SlidePage(pager), SHOP_TYPE_END);
    pager->SetCustomEvent(IE_SLIDE_INIT_PAGE, INT_MIN);
    EXPECT_EQ(host.SlidePage(pager), 0);
}

} // namespace
} // namespace reef::reliability
