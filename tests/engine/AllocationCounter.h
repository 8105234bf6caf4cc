#pragma once

// Counts the heap allocations and releases that the calling thread makes
// while an instance is alive, through replacements of the global operator new
// and delete and, with glibc, of malloc and free. Sanitizer builds keep their
// own allocators, so there the counter is not available.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    int getCount() const noexcept;

    static bool isAvailable() noexcept;

    // Whether plain malloc and free are counted too; only where the C
    // library lets them be replaced (glibc), not with MinGW's msvcrt.
    static bool countsMalloc() noexcept;

private:
    int count = 0;
    int* const previousCount;
};
