// Ends the test program within seconds when the scope it watches blocks,
// so that a reader that would wait on a pipe or read a device without end
// fails its test at once instead of holding the run until CTest's limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class HangWatch {
public:
    // what names the step in the message printed when it does not end.
    explicit HangWatch(std::string what, std::chrono::seconds limit = std::chrono::seconds(20));
    ~HangWatch();

    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watcher;
};
