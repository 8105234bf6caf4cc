/*
 * Replaces global allocation functions so that they report to noteAllocation, which raises the
 * count of the calling thread's innermost live AllocationCounter. Counters nest like a stack
 * through the thread-local activeCount. In sanitizer builds the replacements are compiled out and
 * getCount stays 0, so a zero means something only if isAvailable returns true.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define CORVANTINE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define CORVANTINE_COUNT_ALLOCATIONS 0
    #endif
#endif

#ifndef CORVANTINE_COUNT_ALLOCATIONS
    #define CORVANTINE_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Plain data with constant initialisation, so reaching it never allocates.
thread_local int* activeCount = nullptr;

void noteAllocation() noexcept
{
    // Null means that no counter is alive on this thread, so the call goes uncounted.
    if (activeCount != nullptr)
        ++*activeCount;
}
} // namespace

AllocationCounter::AllocationCounter()
    : previousCount (activeCount)
{
    // An outer counter stands still while this one lives, and does not receive its count
    // afterwards.
    activeCount = &count;
}

AllocationCounter::~AllocationCounter()
{
    // Correct only if counters end in reverse order, on the thread that made them.
    activeCount = previousCount;
}

int AllocationCounter::getCount() const noexcept
{
    return count;
}

bool AllocationCounter::isAvailable() noexcept
{
    return CORVANTINE_COUNT_ALLOCATIONS != 0;
}

bool AllocationCounter::countsMalloc() noexcept
{
#if defined(__GLIBC__)
    return isAvailable();
#else
    return false;
#endif
}

#if CORVANTINE_COUNT_ALLOCATIONS

    #if defined(__GLIBC__)
extern "C"
{
    // glibc's own allocator, under the names it exports for this.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    // NOLINTEND(bugprone-reserved-identifier)

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size)
    {
        // Counts one for each call, whether the block moves, grows in place or is new.
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void free (void* block)
    {
        if (block != nullptr)
            noteAllocation();

        __libc_free (block);
    }
}
    #endif

namespace
{
void* tryAllocate (size_t size) noexcept
{
    // With glibc one operator new adds two: one here and one in the malloc replacement below it.
    noteAllocation();
    // malloc (0) may return null, which allocate would take for a failure and throw.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocate (size_t size)
{
    if (auto* block = tryAllocate (size))
        return block;

    throw std::bad_alloc();
}

void release (void* block) noexcept
{
    if (block != nullptr)
        noteAllocation();

    std::free (block);
}
} // namespace

void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { return tryAllocate (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return tryAllocate (size); }
void operator delete (void* block) noexcept { release (block); }
void operator delete[] (void* block) noexcept { release (block); }
void operator delete (void* block, size_t) noexcept { release (block); }
void operator delete[] (void* block, size_t) noexcept { release (block); }

#endif
