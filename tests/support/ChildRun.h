// Runs part of a test in a child process under a time limit, so that a
// fault that would block or loop for ever fails the test instead of
// hanging the suite. What the child writes comes back with its exit code.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ChildOutcome {
    // False when the child was killed at the time limit (or never ran).
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// body runs in the child, writes what it found to the descriptor and
// answers the exit code; the child then ends without running any of the
// parent's clean-up.
inline ChildOutcome runInChild(const std::function<int(int output)>& body, int seconds)
{
    ChildOutcome outcome;
    int ends[2];
    if (pipe(ends) != 0)
        return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        _exit(body(ends[1]));
    }
    close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool open = child > 0;
    while (open) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait { ends[0], POLLIN, 0 };
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0)
            break;
        char block[4096];
        const ssize_t got = read(ends[0], block, sizeof block);
        open = got > 0;
        if (open)
            outcome.output.append(block, size_t(got));
    }
    close(ends[0]);
    if (child <= 0)
        return outcome;
    if (open)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.finished = !open && WIFEXITED(status);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// In a child of a test run as root: becomes the user nobody (65534), of its
// own group and the given others, to see what a plain user sees. False when
// it cannot.
inline bool becomeNobody(const std::vector<gid_t>& otherGroups = {})
{
    const uid_t nobody = 65534;
    return setgroups(otherGroups.size(), otherGroups.data()) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}
