#pragma once

// Included by each test program's main() alone: the AddressSanitizer settings every test runs
// with, below those of the environment (ASAN_OPTIONS still sets anything).
//
// Freed memory is held back from reuse up to 64 MB instead of the default 256 MB: still far more
// than any one test frees between a use and the use after it, while each program's memory stays
// small enough that a loaded machine running two whole test runs side by side does not start
// reclaiming pages (which slowed the largest-file tests of the snapshot store many times over).
// Other builds never call it.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "quarantine_size_mb=64";
}
