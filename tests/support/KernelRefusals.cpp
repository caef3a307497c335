/*
 * Builds small seccomp programs that make chosen system calls return an error, then installs them
 * on the calling thread. Each program starts with the shared opening, which leaves the call number
 * loaded, adds its own tests and a failing return, and ends in the allow that install appends. An
 * installed filter cannot be removed, and threads and children created later inherit it.
 */
#include "support/KernelRefusals.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#endif

constexpr sock_filter statement(unsigned short code, unsigned value)
{
    return BPF_STMT(code, value);
}

constexpr sock_filter jump(unsigned short code, unsigned value, unsigned char ifTrue, unsigned char ifFalse)
{
    return BPF_JUMP(code, value, ifTrue, ifFalse);
}

// Loads the field of the call's description at the offset.
constexpr sock_filter load(size_t offset)
{
    return statement(BPF_LD | BPF_W | BPF_ABS, static_cast<unsigned>(offset));
}

// A filter opens by letting calls of other architectures through: their
// numbers mean other calls.
std::vector<sock_filter> filterOpening()
{
    return {
        load(offsetof(seccomp_data, arch)),
        jump(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        load(offsetof(seccomp_data, nr)),
    };
}

bool install(std::vector<sock_filter> filter)
{
    filter.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program { static_cast<unsigned short>(filter.size()), filter.data() };
    // Without no_new_privs the kernel takes a filter only from a process with CAP_SYS_ADMIN, so
    // that flag has to be set first.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

sock_filter failWith(int error)
{
    return statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error));
}

} // namespace

bool refuseUnnamedFiles()
{
    // O_TMPFILE is its own bit with O_DIRECTORY; the flags are openat's third
    // argument, and the bit lies in their lower half.
    std::vector<sock_filter> filter = filterOpening();
    // Jump counts are instructions skipped: a call other than openat skips 3 and lands on the
    // appended allow, and openat without the bit skips 1 to the same place. Adding or removing an
    // instruction here means recounting them.
    filter.insert(filter.end(),
        {
            jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
            load(offsetof(seccomp_data, args[2])),
            jump(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
            failWith(EOPNOTSUPP),
        });
    return install(filter);
}

bool refuseModeChanges(int error)
{
    std::vector<sock_filter> filter = filterOpening();
    // fchmod skips the second test and lands on the failure, fchown falls into it, and other calls
    // skip 1 to the allow.
    filter.insert(filter.end(),
        {
            jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 1, 0),
            jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchown, 0, 1),
            failWith(error),
        });
    return install(filter);
}

bool unnamedFilesIn(const char* folder)
{
    const int descriptor = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    close(descriptor);
    return true;
}

bool refuseUnnamedFilesWhenAsked()
{
    // Only the variable's presence counts: an empty value asks for the refusal too.
    if (!std::getenv("VANTO_TEST_NO_UNNAMED_FILES"))
        return false;
    if (!refuseUnnamedFiles()) {
        std::fprintf(stderr, "VANTO_TEST_NO_UNNAMED_FILES is set, but the kernel would not refuse unnamed files.\n");
        std::_Exit(1);
    }
    return true;
}
