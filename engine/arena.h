// A bump allocator for everything one frame's decoding makes: buffers, tree
// items, texts.  Reset when the frame is done; the first block is kept, so a
// steady stream of frames allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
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

    // Inlined everywhere: the tree makes several items a frame, each one
    // allocation, and the common case is an add and a compare.
    [[gnu::always_inline]] void* alloc(size_t n, size_t align = alignof(std::max_align_t))
    {
        // The current block's free room is [ptr_, end_).
        uintptr_t p = (reinterpret_cast<uintptr_t>(ptr_) + align - 1) & ~uintptr_t(align - 1);
        if (ptr_ && p + n + kGap <= reinterpret_cast<uintptr_t>(end_)) {
            ptr_ = reinterpret_cast<char*>(p + n + kGap);
            return expose(reinterpret_cast<char*>(p), n);
        }
        return slow_alloc(n, align);
    }

    // The size of the blocks made from now on (a frame context kept in a
    // ring of many wants small ones).
    void set_block_size(size_t n) { block_ = n; }

    // The free room of the current block, for text formatted in place:
    // write up to `avail` bytes at the pointer, then take() what was used
    // (take(0) when nothing was kept).
    char* room(size_t& avail)
    {
        size_t left = ptr_ ? size_t(end_ - ptr_) : 0;
        avail = left > kGap ? left - kGap : 0;
        room_ = avail;
        return avail ? static_cast<char*>(expose(ptr_, avail)) : nullptr;
    }
    void take(size_t n)
    {
        if (!room_)
            return;
        hide(ptr_ + n, room_ - n);
        ptr_ += n + kGap;
        room_ = 0;
    }

    template <class T> T* make()
    {
        return new (alloc(sizeof(T), alignof(T))) T();
    }

    // Room for a T with every byte zero, for plain structures made by the
    // thousand (tree items).  Cleared with 16-byte stores: the compiler makes
    // a memset of this size a string instruction, slow to start.
    template <class T> T* alloc_cleared()
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 16 == 0);
        char* p = static_cast<char*>(alloc(sizeof(T), alignof(T)));
        clear_wide(p, std::make_index_sequence<sizeof(T) / 16>());
        return reinterpret_cast<T*>(p);
    }
    // The same from the current block only: null when it has no room (then
    // alloc_cleared).  A caller that goes on in another function when this
    // fails (a tail call) has no call on its common path, and so keeps few
    // registers to save.
    template <class T> [[gnu::always_inline]] T* try_alloc_cleared() { return try_take<T, true>(); }
    // The same for a caller that writes every member itself: not cleared.
    template <class T> [[gnu::always_inline]] T* try_alloc() { return try_take<T, false>(); }
    // `n` bytes from the current block, aligned as alloc's are; null when
    // it has no room (then alloc takes them, out of line).
    [[gnu::always_inline]] void* try_alloc(size_t n)
    {
        constexpr uintptr_t align = alignof(std::max_align_t);
        uintptr_t p = (reinterpret_cast<uintptr_t>(ptr_) + align - 1) & ~(align - 1);
        if (!ptr_ || p + n + kGap > reinterpret_cast<uintptr_t>(end_))
            return nullptr;
        ptr_ = reinterpret_cast<char*>(p + n + kGap);
        return expose(reinterpret_cast<char*>(p), n);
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
            blocks_.erase(blocks_.begin() + 1, blocks_.end());
        if (!blocks_.empty())
            hide(blocks_[0].mem, blocks_[0].size);
        cur_ = 0;
        ptr_ = blocks_.empty() ? nullptr : blocks_[0].mem;
        end_ = blocks_.empty() ? nullptr : blocks_[0].mem + blocks_[0].size;
        room_ = 0;
    }

private:
    struct Block {
        char* mem;
        size_t size;
    };

    [[gnu::noinline]] void* slow_alloc(size_t n, size_t align)
    {
        // Move to the next block (making one big enough if needed).
        size_t want = n + align + kGap;
        if (!blocks_.empty() && cur_ + 1 < blocks_.size() && blocks_[cur_ + 1].size >= want) {
            ++cur_;
        } else {
            size_t size = want > block_ ? want : block_;
            char* mem = static_cast<char*>(std::malloc(size));
            if (!mem)
                throw std::bad_alloc();
            hide(mem, size);
            blocks_.push_back({mem, size});
            cur_ = blocks_.size() - 1;
        }
        Block& b = blocks_[cur_];
        uintptr_t p = (reinterpret_cast<uintptr_t>(b.mem) + align - 1) & ~uintptr_t(align - 1);
        ptr_ = reinterpret_cast<char*>(p + n + kGap);
        end_ = b.mem + b.size;
        return expose(reinterpret_cast<char*>(p), n);
    }

    // A T from the current block, cleared or not; null when it has no room.
    template <class T, bool Clear> [[gnu::always_inline]] T* try_take()
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 16 == 0);
        uintptr_t p = (reinterpret_cast<uintptr_t>(ptr_) + alignof(T) - 1) & ~uintptr_t(alignof(T) - 1);
        if (!ptr_ || p + sizeof(T) + kGap > reinterpret_cast<uintptr_t>(end_))
            return nullptr;
        ptr_ = reinterpret_cast<char*>(p + sizeof(T) + kGap);
        char* at = static_cast<char*>(expose(reinterpret_cast<char*>(p), sizeof(T)));
        if constexpr (Clear)
            clear_wide(at, std::make_index_sequence<sizeof(T) / 16>());
        return reinterpret_cast<T*>(at);
    }

    template <size_t... I> static void clear_wide(char* p, std::index_sequence<I...>)
    {
        using Wide = long long __attribute__((vector_size(16)));
        const Wide zero = {0, 0};
        (std::memcpy(p + 16 * I, &zero, 16), ...);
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
    size_t block_ = kBlock;
    size_t cur_ = 0;
    char* ptr_ = nullptr;
    char* end_ = nullptr;
    size_t room_ = 0; // bytes exposed by room(), until take()
};

} // namespace btd
