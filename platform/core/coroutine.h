#pragma once
// The C++20 coroutine library under one name, platform::coro. Older standard libraries
// (emscripten 3.1.6's libc++) ship it only as the experimental version, in
// <experimental/coroutine> and namespace std::experimental; the compiler finds it there as well.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
