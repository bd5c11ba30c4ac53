#pragma once

// The C++20 coroutine library. libc++ 13 (the web build's) ships it only as <experimental/coroutine>, while
// its compiler looks for std::coroutine_traits first and warns about the experimental name; the few names the
// game uses are brought into std there, so the same code and the same warnings hold under both compilers.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
template <typename Result, typename... Args>
struct coroutine_traits : experimental::coroutine_traits<Result, Args...> {};
using experimental::coroutine_handle;
using experimental::suspend_always;
using experimental::suspend_never;
}  // namespace std
#endif
