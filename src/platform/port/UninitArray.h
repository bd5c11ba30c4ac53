#pragma once

// An array whose elements are left uninitialised until written: std::make_unique_for_overwrite where the
// library has it. libc++ 13 (the web build's) lacks it; there the array is value-initialised, which gives the
// same contents once every element is written, at the cost of clearing it first.
#include <cstddef>
#include <memory>
#include <version>

namespace decant::port {

template <typename T>
std::unique_ptr<T[]> MakeUninitArray(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<T[]>(n);
#else
    return std::make_unique<T[]>(n);
#endif
}

}  // namespace decant::port
