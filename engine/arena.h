// A bump allocator for everything one frame's decoding makes: buffers, tree
// items, texts.  Reset when the frame is done; the first block is kept, so a
// steady stream of frames allocates nothing.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Under AddressSanitizer the arena shows the sanitizer what it hands out:
// memory not given out, the gap after every allocation and everything after
// a reset are poisoned, so that a read past a buffer the engine made, or of
// a finished frame's buffers, is reported as it would be for the heap.
#if defined(__SANITIZE_ADDRESS__)
#define BTD_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BTD_ARENA_POISON 1
#endif
#endif
#ifdef BTD_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace btd {

class Arena {
public:
    static constexpr size_t kBlock = 64 * 1024;
#ifdef BTD_ARENA_POISON
    static constexpr size_t kGap = 16; // poisoned bytes after every allocation
#else
    static constexpr size_t kGap = 0;
#endif

    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena()
    {
        for (auto& b : blocks_)
            release(b);
    }

    void* alloc(size_t n, size_t align = alignof(std::max_align_t))
    {
        size_t p = (used_ + align - 1) & ~(align - 1);
        if (cur_ < blocks_.size() && p + n + kGap <= blocks_[cur_].size) {
            used_ = p + n + kGap;
            return expose(blocks_[cur_].mem + p, n);
        }
        return slow_alloc(n, align);
    }

    template <class T> T* make()
    {
        return new (alloc(sizeof(T), alignof(T))) T();
    }

    char* strdup(const char* s, size_t n)
    {
        char* d = static_cast<char*>(alloc(n + 1, 1));
        std::memcpy(d, s, n);
        d[n] = '\0';
        return d;
    }

    void reset()
    {
        // Keep the first block; give back the ones a large frame needed.
        for (size_t i = 1; i < blocks_.size(); ++i)
            release(blocks_[i]);
        if (blocks_.size() > 1)
            blocks_.resize(1);
        if (!blocks_.empty())
            hide(blocks_[0].mem, blocks_[0].size);
        cur_ = 0;
        used_ = 0;
    }

private:
    struct Block {
        char* mem;
        size_t size;
    };

    void* slow_alloc(size_t n, size_t align)
    {
        // Move to the next block (making one big enough if needed).
        size_t want = n + align + kGap;
        if (!blocks_.empty() && cur_ + 1 < blocks_.size() && blocks_[cur_ + 1].size >= want) {
            ++cur_;
        } else {
            size_t size = want > kBlock ? want : kBlock;
            char* mem = static_cast<char*>(std::malloc(size));
            if (!mem)
                throw std::bad_alloc();
            hide(mem, size);
            blocks_.push_back({mem, size});
            cur_ = blocks_.size() - 1;
        }
        used_ = 0;
        size_t p = (reinterpret_cast<size_t>(blocks_[cur_].mem) + align - 1) & ~(align - 1);
        p -= reinterpret_cast<size_t>(blocks_[cur_].mem);
        used_ = p + n + kGap;
        return expose(blocks_[cur_].mem + p, n);
    }

    static void* expose(char* p, size_t n)
    {
#ifdef BTD_ARENA_POISON
        ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
        (void)n;
#endif
        return p;
    }
    static void hide(char* p, size_t n)
    {
#ifdef BTD_ARENA_POISON
        ASAN_POISON_MEMORY_REGION(p, n);
#else
        (void)p;
        (void)n;
#endif
    }
    static void release(Block& b)
    {
#ifdef BTD_ARENA_POISON
        ASAN_UNPOISON_MEMORY_REGION(b.mem, b.size);
#endif
        std::free(b.mem);
    }

    std::vector<Block> blocks_;
    size_t cur_ = 0;
    size_t used_ = 0;
};

} // namespace btd
