#pragma once

// While one lives, memory the program frees stays with the C library for the next allocation
// instead of going back to the system at once: a PDF job's writer takes and frees two buffers of
// 16 MB and its compression state on every page, just past the library's own limit for keeping freed
// memory, so the library would return them to the system after each page and take them again, fresh
// pages faulted in, for the next. The last keeper's end returns what is left over. Keepers live on
// the thread that prints. Elsewhere than with the GNU C library it does nothing.
class FreedMemoryKeeper
{
public:
    FreedMemoryKeeper();
    ~FreedMemoryKeeper();
    FreedMemoryKeeper(const FreedMemoryKeeper&) = delete;
    FreedMemoryKeeper& operator=(const FreedMemoryKeeper&) = delete;

    // Sets the keepers' limits for the rest of the process, without a keeper's end: lists and
    // project files of thousands of objects take and free buffers of hundreds of kilobytes each time
    // they are filled or read, which the library would otherwise map afresh and give back on every
    // free, so that each refill faulted its pages in again. A keeper's end still returns what is
    // left over.
    static void KeepForTheProcess();
    // Whether the C library took the setting (false where it has none).
    static bool IsKeeping();
};
