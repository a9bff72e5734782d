// A bump allocator for everything one frame's decoding makes: buffers, tree
// items, texts.  Reset when the frame is done; the first block is kept, so a
// steady stream of frames allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace btd {

class Arena {
public:
    static constexpr size_t kBlock = 64 * 1024;

    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena()
    {
        for (auto& b : blocks_)
            std::free(b.mem);
    }

    void* alloc(size_t n, size_t align = alignof(std::max_align_t))
    {
        // The current block's free room is [ptr_, end_).
        uintptr_t p = (reinterpret_cast<uintptr_t>(ptr_) + align - 1) & ~uintptr_t(align - 1);
        if (p + n <= reinterpret_cast<uintptr_t>(end_) && ptr_) {
            ptr_ = reinterpret_cast<char*>(p + n);
            return reinterpret_cast<char*>(p);
        }
        return slow_alloc(n, align);
    }

    // The size of the blocks made from now on (a frame context kept in a
    // ring of many wants small ones).
    void set_block_size(size_t n) { block_ = n; }

    // The free room of the current block, for text formatted in place:
    // write up to `avail` bytes at the pointer, then take() what was used.
    char* room(size_t& avail)
    {
        avail = ptr_ ? size_t(end_ - ptr_) : 0;
        return ptr_;
    }
    void take(size_t n) { ptr_ += n; }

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
            std::free(blocks_[i].mem);
        if (blocks_.size() > 1)
            blocks_.resize(1);
        cur_ = 0;
        ptr_ = blocks_.empty() ? nullptr : blocks_[0].mem;
        end_ = blocks_.empty() ? nullptr : blocks_[0].mem + blocks_[0].size;
    }

private:
    struct Block {
        char* mem;
        size_t size;
    };

    void* slow_alloc(size_t n, size_t align)
    {
        // Move to the next block (making one big enough if needed).
        size_t want = n + align;
        if (!blocks_.empty() && cur_ + 1 < blocks_.size() && blocks_[cur_ + 1].size >= want) {
            ++cur_;
        } else {
            size_t size = want > block_ ? want : block_;
            char* mem = static_cast<char*>(std::malloc(size));
            if (!mem)
                throw std::bad_alloc();
            blocks_.push_back({mem, size});
            cur_ = blocks_.size() - 1;
        }
        Block& b = blocks_[cur_];
        uintptr_t p = (reinterpret_cast<uintptr_t>(b.mem) + align - 1) & ~uintptr_t(align - 1);
        ptr_ = reinterpret_cast<char*>(p + n);
        end_ = b.mem + b.size;
        return reinterpret_cast<char*>(p);
    }

    std::vector<Block> blocks_;
    size_t block_ = kBlock;
    size_t cur_ = 0;
    char* ptr_ = nullptr;
    char* end_ = nullptr;
};

} // namespace btd
