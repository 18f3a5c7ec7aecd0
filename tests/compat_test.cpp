// The portability headers: natively they are the standard library's own, so these cases also check what the
// web build's fill-ins are held to.
#include "compat/charconv.h"
#include "compat/coroutine.h"
#include "compat/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <system_error>

namespace {

// One row of the table. `used` is compared as the distance from the start of `text` to the
// returned end, and `value` is compared only where `error` is empty.
struct ReadCase {
    const char* text;
    std::errc error;
    size_t used; // characters read
    double value;
};

TEST(Compat, FromCharsReadsTheGeneralFormatOnly) {
    const ReadCase cases[] = {
        {"1.5", std::errc{}, 3, 1.5},
        {"-0.25x", std::errc{}, 5, -0.25},
        {"12e2", std::errc{}, 4, 1200},
        {".5", std::errc{}, 2, 0.5},
        {"5.", std::errc{}, 2, 5},
        {"3e", std::errc{}, 1, 3},   // an exponent without digits is not read
        {"0x10", std::errc{}, 1, 0}, // no hex prefix in the general format
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
    };
    for (const ReadCase& c : cases) {
        std::string text = c.text;
        // No row expects -7, so finding it afterwards shows that a failed read stored nothing.
        double d = -7;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d);
        EXPECT_EQ(error, c.error) << c.text;
        if (error == std::errc::invalid_argument) {
            EXPECT_EQ(end, text.data()) << c.text;
        } else {
            EXPECT_EQ(size_t(end - text.data()), c.used) << c.text;
        }
        EXPECT_EQ(d, error == std::errc{} ? c.value : -7) << c.text; // untouched on an error
        float f = -7;
        auto read = std::from_chars(text.data(), text.data() + text.size(), f);
        // For 1e999 only the double's result is checked.
        if (error != std::errc::result_out_of_range) {
            EXPECT_EQ(read.ec, c.error) << c.text;
            EXPECT_EQ(f, error == std::errc{} ? float(c.value) : -7.0f) << c.text;
        }
    }
    // A word ending where the range ends is read to there, not past it.
    const char digits[] = "2.5e1";
    // The range covers just "2.5" of "2.5e1", so reading on to the exponent would give 25.
    double d = 0;
    EXPECT_EQ(std::from_chars(digits, digits + 3, d).ptr, digits + 3);
    EXPECT_EQ(d, 2.5);
    const char word[] = "inf";
    float inf = 0;
    EXPECT_EQ(std::from_chars(word, word + 3, inf).ec, std::errc{});
    EXPECT_TRUE(std::isinf(inf));
}

TEST(Compat, ToCharsWritesTheShortestTextThatReadsBack) {
    // The shorter of fixed and scientific notation wins, and a tie goes to fixed: 100000 takes six
    // characters against five for 1e+05, while 0.001 and 1e-03 both take five.
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},         {1.0 / 3, "0.3333333333333333"},
        {-2.5, "-2.5"},       {0, "0"},
        {-0.0, "-0"},         {100000, "1e+05"},
        {100001, "100001"},   {1e16, "1e+16"},
        {123.456, "123.456"}, {0.0001, "1e-04"},
        {0.001, "0.001"},     {1.5e-7, "1.5e-07"},
        {HUGE_VAL, "inf"},    {1e300, "1e+300"},
    };
    for (auto [value, want] : cases) {
        char text[64];
        auto [end, error] = std::to_chars(text, text + sizeof text, value);
        ASSERT_EQ(error, std::errc{}) << want;
        // to_chars writes no terminating zero, so the text is bounded by `end`.
        EXPECT_EQ(std::string(text, end), want);
    }
    char text[64];
    // Widened to double first, the same value would come out as 0.10000000149011612.
    auto [end, error] = std::to_chars(text, text + sizeof text, 0.1f); // a float's own shortest digits
    EXPECT_EQ(std::string(text, end), "0.1");
    EXPECT_EQ(std::to_chars(text, text + 2, 123.5).ec, std::errc::value_too_large);
}

// Owns the coroutine's frame through `handle`. The destructor destroys that frame, so only one
// Counter may hold it.
struct Counter {
    struct promise_type {
        int yielded = 0;
        Counter get_return_object() {
            return Counter{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The body does not start until the first resume, which is why the handle is not done
        // straight after the call.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping here keeps the frame alive after the body ends, so that done() may still be
        // asked and the destructor has a frame to destroy.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int v) {
            yielded = v;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    std::coroutine_handle<promise_type> handle;
    ~Counter() {
        if (handle) handle.destroy();
    }
};

Counter CountTo(int n) {
    for (int i = 1; i <= n; ++i) co_yield i;
}

TEST(Compat, CoroutinesSuspendResumeAndEnd) {
    Counter c = CountTo(2);
    EXPECT_FALSE(c.handle.done());
    c.handle.resume();
    EXPECT_EQ(c.handle.promise().yielded, 1);
    c.handle.resume();
    EXPECT_EQ(c.handle.promise().yielded, 2);
    // The third resume finds i = 3 past n = 2, leaves the loop and stops at the final suspension.
    c.handle.resume();
    EXPECT_TRUE(c.handle.done());
    EXPECT_EQ(std::coroutine_handle<>::from_address(c.handle.address()), c.handle);
}

TEST(Compat, MakeUniqueForOverwrite) {
    // The memory starts with indeterminate values, so the test reads only the two ints it has
    // written, 4 and 5.
    auto one = std::make_unique_for_overwrite<int>();
    *one = 4;
    auto many = std::make_unique_for_overwrite<int[]>(3);
    many[2] = 5;
    EXPECT_EQ(*one + many[2], 9);
}

} // namespace
