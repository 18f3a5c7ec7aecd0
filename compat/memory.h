// <memory>, with std::make_unique_for_overwrite where the standard library lacks it (the web build's).
#pragma once

#include <memory>
#include <version>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <type_traits>

namespace std {

// A single object default-initialised, not value-initialised: a trivial type's storage is left as it is.
template <class T> enable_if_t<!is_array_v<T>, unique_ptr<T>> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}
template <class T> enable_if_t<is_unbounded_array_v<T>, unique_ptr<T>> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

} // namespace std
#endif
