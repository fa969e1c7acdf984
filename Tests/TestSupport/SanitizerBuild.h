#pragma once
// Which sanitizer the tests were built with, for the few tests that do on
// purpose what a sanitizer reports (leaking a running thread, say).

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OVANA_THREAD_SANITIZER_BUILD 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(OVANA_THREAD_SANITIZER_BUILD)
#define OVANA_THREAD_SANITIZER_BUILD 1
#endif

#if defined(OVANA_THREAD_SANITIZER_BUILD)
constexpr bool kThreadSanitizerBuild = true;
#else
constexpr bool kThreadSanitizerBuild = false;
#endif
