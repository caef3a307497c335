// Watches a scope from a thread of its own and stops the program when the
// scope outlives its limit.
#include "support/HangWatch.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string currentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("(no test)");
}

} // namespace

HangWatch::HangWatch(std::string what, std::chrono::seconds limit)
{
    // Named now: once the scope hangs, nothing else in the program can be trusted to answer.
    const std::string message = currentTestName() + ": " + what + " did not end within "
        + std::to_string(limit.count()) + " s; the test program stops here\n";
    watcher = std::thread([this, message, limit] {
        std::unique_lock<std::mutex> lock(mutex);
        if (ended.wait_for(lock, limit, [this] { return done; }))
            return;
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        // The blocked thread holds whatever it holds: no destructor may run.
        std::_Exit(EXIT_FAILURE);
    });
}

HangWatch::~HangWatch()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watcher.join();
}
