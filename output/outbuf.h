// The writers' output buffer: a block of memory written by pointer, with
// short copies done inline (a frame's output is hundreds of short pieces:
// labels, separators, numbers), and the std::string subset that the item
// rendering writes through.
#pragma once

#include "engine/copy_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace btd {

class OutBuf {
public:
    OutBuf() = default;
    OutBuf(const OutBuf&) = delete;
    OutBuf& operator=(const OutBuf&) = delete;
    ~OutBuf() { std::free(begin_); }

    [[gnu::always_inline]] void append(const char* s, size_t n)
    {
        if (size_t(end_ - p_) < n)
            grow(n);
        copy_bytes(p_, s, n);
        p_ += n;
    }
    // Room for `n` more bytes, written by pointer from the one returned;
    // commit() then takes the end of what was written.
    char* reserve(size_t n)
    {
        if (size_t(end_ - p_) < n)
            grow(n);
        return p_;
    }
    void commit(char* end) { p_ = end; } // within the room reserved
    // `n` bytes from `s`, where 32 bytes past the end may be read (the
    // item memo keeps its pieces so): copied in blocks of 32, which takes
    // one block and no branch on the length for most pieces.
    [[gnu::always_inline]] void append_slack32(const char* s, size_t n)
    {
        if (size_t(end_ - p_) < n + 32)
            grow(n + 32);
        std::memcpy(p_, s, 32);
        for (size_t i = 32; i < n; i += 32)
            std::memcpy(p_ + i, s + i, 32);
        p_ += n;
    }
    // `n` blanks: indentation, padding.  Up to 64 copied from a row of
    // them; the rare deeper ones out of line, to keep this one small.
    void append_blanks(size_t n)
    {
        static const char blanks[] = "                                                                ";
        if (n > sizeof blanks - 1 || size_t(end_ - p_) < n) {
            append_blanks_slow(n);
            return;
        }
        copy_bytes(p_, blanks, n);
        p_ += n;
    }
    void append(size_t n, char c)
    {
        if (size_t(end_ - p_) < n)
            grow(n);
        fill_bytes(p_, c, n);
        p_ += n;
    }
    void push_back(char c)
    {
        if (p_ == end_)
            grow(1);
        *p_++ = c;
    }
    OutBuf& operator+=(const char* s)
    {
        append(s, std::strlen(s));
        return *this;
    }
    OutBuf& operator+=(std::string_view s)
    {
        append(s.data(), s.size());
        return *this;
    }

    const char* data() const { return begin_; }
    size_t size() const { return size_t(p_ - begin_); }
    bool empty() const { return p_ == begin_; }
    void clear() { p_ = begin_; }
    void truncate(size_t n) { p_ = begin_ + n; } // n <= size()
    std::string_view view() const { return {begin_, size()}; }

private:
    [[gnu::noinline]] void append_blanks_slow(size_t n) { append(n, ' '); }

    // Out of line: rare, and it makes a call that would have every
    // short append save registers for it.
    [[gnu::noinline]] void grow(size_t need)
    {
        size_t used = size();
        size_t cap = size_t(end_ - begin_);
        size_t want = cap ? cap * 2 : 1 << 17;
        while (want - used < need)
            want *= 2;
        char* mem = static_cast<char*>(std::realloc(begin_, want));
        if (!mem)
            throw std::bad_alloc();
        begin_ = mem;
        p_ = mem + used;
        end_ = mem + want;
    }

    char* begin_ = nullptr;
    char* p_ = nullptr;
    char* end_ = nullptr;
};

} // namespace btd
