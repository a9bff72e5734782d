// A JSON syntax check (RFC 8259), for the tests and fuzz targets that
// read back what the JSON writer wrote.
#pragma once

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace btd {

// A JSON syntax check (RFC 8259), iterative over nesting so that its own
// depth is not a limit.
class JsonCheck {
public:
    // Keeps only pointers into the text, so the characters must outlive the checker. They need no
    // terminating NUL, since reads are bounded by end_.
    explicit JsonCheck(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}

    // The outer loop stands where a value must begin, the inner one just after a value. The cursor
    // is not rewound, so one object checks its text once; a second call finds no value and returns
    // false.
    bool valid()
    {
        // One entry per container still open, innermost last; this takes the place of recursion.
        std::vector<char> stack; // '[' or '{'
        ws();
        for (;;) {
            // a value
            if (p_ == end_)
                return false;
            if (*p_ == '[' || *p_ == '{') {
                char open = *p_++;
                ws();
                char close = open == '[' ? ']' : '}';
                // An empty container is accepted only here, right after its opening. In "[1,]" the
                // comma leads back to the outer loop, where ']' is no value and fails.
                if (p_ < end_ && *p_ == close) {
                    ++p_;
                } else {
                    stack.push_back(open);
                    // The first key and its colon are consumed here, so the outer loop resumes at
                    // the member's value.
                    if (open == '{' && !key())
                        return false;
                    continue;
                }
            } else if (!scalar()) {
                return false;
            }
            // after a value: a separator, a close, or the end
            for (;;) {
                ws();
                // With nothing open the top-level value is complete, and only blanks may have
                // followed it: "1 2" stops at the 2 and fails.
                if (stack.empty()) {
                    return p_ == end_;
                }
                if (p_ == end_)
                    return false;
                char close = stack.back() == '[' ? ']' : '}';
                if (*p_ == close) {
                    ++p_;
                    stack.pop_back();
                    // The container just closed is itself a finished value, so what follows it is
                    // judged by the next one out.
                    continue;
                }
                if (*p_ != ',')
                    return false;
                ++p_;
                ws();
                if (stack.back() == '{' && !key())
                    return false;
                break;
            }
        }
    }

private:
    void ws()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r'))
            ++p_;
    }
    bool key()
    {
        ws();
        if (!string())
            return false;
        ws();
        if (p_ == end_ || *p_ != ':')
            return false;
        ++p_;
        ws();
        return true;
    }
    bool string()
    {
        if (p_ == end_ || *p_ != '"')
            return false;
        for (++p_; p_ < end_; ++p_) {
            // Unsigned, so that bytes from 0x80 up are not taken for control characters below.
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (++p_ == end_)
                    return false;
                if (*p_ == 'u') {
                    // Stops on the fourth hex digit; the outer loop's increment then steps past
                    // it.
                    for (int i = 0; i < 4; ++i)
                        if (++p_ == end_ || !std::isxdigit(static_cast<unsigned char>(*p_)))
                            return false;
                } else if (!std::strchr("\"\\/bfnrt", *p_)) {
                    return false;
                }
            }
        }
        return false;
    }
    bool literal(const char* word)
    {
        size_t n = std::strlen(word);
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0)
            return false;
        p_ += n;
        return true;
    }
    bool number()
    {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        if (p_ == end_ || !std::isdigit(static_cast<unsigned char>(*p_)))
            return false;
        // A leading zero stands alone: "01" ends after the 0, and valid() rejects the 1 left over.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ < end_ && std::isdigit(static_cast<unsigned char>(*p_)))
                ++p_;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !std::isdigit(static_cast<unsigned char>(*p_)))
                return false;
            while (p_ < end_ && std::isdigit(static_cast<unsigned char>(*p_)))
                ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ == end_ || !std::isdigit(static_cast<unsigned char>(*p_)))
                return false;
            while (p_ < end_ && std::isdigit(static_cast<unsigned char>(*p_)))
                ++p_;
        }
        return p_ > start;
    }
    bool scalar()
    {
        // Reads without a bounds check; valid() has already made sure a character is left.
        switch (*p_) {
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    const char* p_;
    const char* end_;
};

} // namespace btd
