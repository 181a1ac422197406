/* Runs a piece of a test in a fresh process: the test program is started
 * again for this test alone (GoogleTest's "threadsafe" death-test style), so
 * the body sees the state of a process that has done nothing yet (no tag,
 * no block size, no datatype session, no language). Expectations inside the
 * body are collected in the child, shown on its standard error, and fail the
 * test through the child's exit status. */
#ifndef FRONT_BASE_TESTS_FRESH_PROCESS_H
#define FRONT_BASE_TESTS_FRESH_PROCESS_H

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

/* Runs the body, a callable that may hold commas, in a new process; the
 * test fails when any expectation in the body fails or the body does not
 * come back. */
#define IN_FRESH_PROCESS(...)                                                               \
    do {                                                                                   \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                    \
        EXPECT_EXIT(fresh_process_detail::run_and_exit(__VA_ARGS__),                       \
                    testing::ExitedWithCode(0), "");                                       \
    } while (0)

namespace fresh_process_detail {

template <class Body>
[[noreturn]] void run_and_exit(Body body)
{
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    int failures = 0;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult &result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        ++failures;
        std::fprintf(stderr, "%s:%d: %s\n", result.file_name() != nullptr ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(nullptr);
    std::_Exit(failures == 0 ? 0 : 1);
}

}  // namespace fresh_process_detail

#endif
