// <charconv>, with floating-point std::from_chars and std::to_chars where the standard library has only the
// integer ones (the web build's). Filled in on the C library's strtod and snprintf, to the same results for
// what the code reads and writes: from_chars reads the general format only (no leading '+', blank or hex
// prefix), and to_chars without a format writes the shortest text that reads back to the same value, fixed
// or scientific, whichever is shorter.
#pragma once

#include <charconv>
#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace reef_compat {

// The end of the longest prefix of [first, last) in the general format, or `first` when there is none.
inline const char* GeneralEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* q = p + 1;
        while (q != last && *q >= '0' && *q <= '9') ++q;
        if (any || q != p + 1) {
            any = true;
            p = q;
        }
    }
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exp_digits = q;
        while (q != last && *q >= '0' && *q <= '9') ++q;
        if (q != exp_digits) p = q;
    }
    return p;
}

template <class T> from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* end = GeneralEnd(first, last);
    const char* word = first + (first != last && *first == '-');
    bool special = end == first && word != last &&
                   (*word == 'i' || *word == 'I' || *word == 'n' || *word == 'N'); // inf, nan
    if (end == first && !special) return {first, errc::invalid_argument};
    if (special) end = last;
    string text(first, end);
    char* stop = nullptr;
    errno = 0;
    T read;
    if constexpr (is_same_v<T, float>)
        read = strtof(text.c_str(), &stop);
    else
        read = strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (stop - text.c_str());
    if (errno == ERANGE) return {ptr, errc::result_out_of_range};
    value = read;
    return {ptr, errc{}};
}

template <class T> to_chars_result ToChars(char* first, char* last, T value) {
    char text[64];
    int n = 0;
    if (!isfinite(value)) {
        n = snprintf(text, sizeof text, "%s%s", signbit(value) ? "-" : "", isnan(value) ? "nan" : "inf");
    } else if (value == 0) {
        n = snprintf(text, sizeof text, "%s0", signbit(value) ? "-" : "");
    } else {
        // The fewest significant digits that read back to the value.
        char sci[40];
        for (int digits = 1; digits <= 17; ++digits) {
            snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
            T back;
            if constexpr (is_same_v<T, float>)
                back = strtof(sci, nullptr);
            else
                back = strtod(sci, nullptr);
            if (back == value) break;
        }
        // sci is "-d.ddde+XX": its digits and its exponent make the fixed form too.
        const char* e = strchr(sci, 'e');
        int exponent = atoi(e + 1);
        string mantissa;
        for (const char* p = sci; p != e; ++p)
            if (*p >= '0' && *p <= '9') mantissa += *p;
        int count = int(mantissa.size());
        string fixed = signbit(value) ? "-" : "";
        if (exponent >= count - 1) {
            fixed += mantissa + string(size_t(exponent - (count - 1)), '0');
        } else if (exponent >= 0) {
            fixed += mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
        } else {
            fixed += "0." + string(size_t(-exponent - 1), '0') + mantissa;
        }
        if (fixed.size() <= strlen(sci))
            n = snprintf(text, sizeof text, "%s", fixed.c_str());
        else
            n = snprintf(text, sizeof text, "%s", sci);
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, text, size_t(n));
    return {first + n, errc{}};
}

} // namespace reef_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return reef_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return reef_compat::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return reef_compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return reef_compat::ToChars(first, last, value);
}

} // namespace std
#endif
