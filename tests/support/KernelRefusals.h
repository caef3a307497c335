// Makes the kernel refuse chosen file calls for the rest of this process,
// as some file systems do (exFAT, FAT and other FUSE mounts), so that the
// writer's ways around them run on any machine: a test installs one in a
// child process, or a whole run is made without unnamed files.
#pragma once

// Opening an unnamed file (O_TMPFILE) fails with EOPNOTSUPP. False when the
// kernel would not take the rule.
bool refuseUnnamedFiles();

// fchmod and fchown fail with the given error.
bool refuseModeChanges(int error);

// Whether the folder can hold unnamed files, as the writer would find.
bool unnamedFilesIn(const char* folder);

// A run with VANTO_TEST_NO_UNNAMED_FILES set is one on a file system without
// unnamed files: a test program including this refuses them from its start
// (and stops at once when the kernel would not).
bool refuseUnnamedFilesWhenAsked();
inline const bool unnamedFilesRefusedForTheRun = refuseUnnamedFilesWhenAsked();
