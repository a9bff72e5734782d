// The display filter: a recursive-descent parser into a small expression
// tree, and its evaluation over the items of a frame gathered by field index.
#include "filter/filter.h"
#include "filter/lexer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace btd {

using filter_detail::Op;
using filter_detail::Tok;
using filter_detail::Token;

namespace {

// How a field's value compares: by number, by bytes, or by text.  Ethernet
// addresses are bytes that must be six long to be compared whole.
enum class Kind { Number, Ether, Bytes, Text };

// Any type not listed falls to Bytes, so a further integer type needs a case under Number or its
// items would be compared by the bytes they cover instead of by value. Bluetooth addresses share
// Ether with Ethernet addresses because both are six bytes; their differing byte order is settled
// in filter_item_bytes().
Kind kind_of(enum ftenum t)
{
    switch (t) {
    case FT_BOOLEAN:
    case FT_UINT8:
    case FT_UINT16:
    case FT_UINT24:
    case FT_UINT32:
    case FT_INT8:
    case FT_INT16:
    case FT_INT24:
    case FT_INT32:
        return Kind::Number;
    case FT_ETHER:
    case FT_BDADDR:
        return Kind::Ether;
    case FT_STRING:
    case FT_STRINGZ:
        return Kind::Text;
    default:
        return Kind::Bytes; // FT_BYTES, and the bytes a protocol or FT_NONE item covers
    }
}

// The phrase completes the sentence that read_value() starts with the field's name, so it carries
// its own article.
const char* kind_name(Kind k)
{
    switch (k) {
    case Kind::Number:
        return "a number";
    case Kind::Ether:
        return "an Ethernet address";
    case Kind::Bytes:
        return "bytes";
    case Kind::Text:
        return "text";
    }
    return "?";
}

// The special field whose value is the frame's time, not an item's.
constexpr std::string_view kTimeField = "frame.time_relative";

// One node of the compiled expression. All and Any hold two or more kids, Not exactly one; Present
// and Compare use `slot`, Time uses `seconds`. The default, True with no kids, matches every
// frame.
struct Node {
    enum Type { True, All, Any, Not, Present, Compare, Time } type = True;
    std::vector<Node> kids;
    // Index into the FieldCollector that was filled while parsing; it stays -1 for nodes that look
    // at no item, and eval() must not use it there.
    int slot = -1;
    Op op = Op::Eq;
    std::string name;    // field, for describe()
    std::string literal; // value as written, for describe()
    // The value, once per kind the field's types need.
    bool has[4] = {false, false, false, false};
    int64_t number = 0;
    // One buffer serves three kinds: whenever a value is accepted for more than one of them, it
    // decodes to the same bytes, and `has` tells which kinds accepted it.
    std::string bytes; // Ether, Bytes and Text values
    double seconds = 0;
};

// Reads an optional minus, then decimal or 0x digits, and requires the whole word to be used.
// `out` is written only on success. "-0x10" gives -16; "-" fails for want of digits, and a bare
// "0x" stays decimal and fails at the 'x'.
bool parse_integer(std::string_view w, int64_t& out)
{
    bool negative = false;
    size_t i = 0;
    if (!w.empty() && w[0] == '-') {
        negative = true;
        i = 1;
    }
    int base = 10;
    if (w.size() > i + 2 && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= w.size())
        return false;
    uint64_t v = 0;
    // The negative side reaches one further, so that the lowest int64_t value can be written.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < w.size(); ++i) {
        char c = w[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // Tests before multiplying, so `v` cannot wrap. With the positive limit
        // 9223372036854775807 and digit 8 in base 10, the quotient is 922337203685477579, so a `v`
        // of 922337203685477580 is refused, while digit 7 still fits.
        if (v > (limit - uint64_t(d)) / uint64_t(base))
            return false;
        v = v * uint64_t(base) + uint64_t(d);
    }
    // Negating in unsigned arithmetic avoids signed overflow when the magnitude is 2^63.
    out = negative ? int64_t(0 - v) : int64_t(v);
    return true;
}

// "01:02:0a" always; "01020a" too when `contiguous`.
bool parse_byte_string(std::string_view w, bool contiguous, std::string& out)
{
    out.clear();
    // A single colon anywhere commits the whole word to the colon form, so "01:020a" is refused
    // for lacking one after its second pair.
    bool colons = w.find(':') != std::string_view::npos;
    if (!colons && !contiguous && w.size() != 2)
        return false;
    size_t i = 0;
    while (i < w.size()) {
        // An odd digit is left over, as in "01020".
        if (i + 1 >= w.size())
            return false;
        int hi = hex_digit(w[i]), lo = hex_digit(w[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(char(hi << 4 | lo));
        i += 2;
        if (colons && i < w.size()) {
            // A colon must be followed by another pair, so "01:02:" fails. `out` may hold the
            // earlier pairs by then, and callers must discard it on failure.
            if (w[i] != ':' || i + 1 >= w.size())
                return false;
            ++i;
        }
    }
    return !out.empty();
}

// A word with a colon is taken for a byte value, so "aa:bb" where a field belongs is reported as a
// missing field name and not as an unknown field.
bool field_name_shape(std::string_view w)
{
    if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_'))
        return false;
    return w.find(':') == std::string_view::npos;
}

// Orders like memcmp, with a shorter run sorting before a longer one it begins: 01 02 against 01
// 02 03 gives -1. Equality therefore needs equal lengths too.
int compare_bytes(std::span<const guint8> a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    // An empty span may have a null pointer, which memcmp must not be given even for zero bytes.
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Turns a three-way result (negative, zero, positive) into the operator's answer. Contains has no
// ordering; item_matches() handles it before coming here.
bool holds(Op op, int c)
{
    switch (op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Le:
        return c <= 0;
    case Op::Gt:
        return c > 0;
    case Op::Ge:
        return c >= 0;
    case Op::Contains:
        return false;
    }
    return false;
}

// Escapes text the way the filter syntax writes it, so messages and describe() hold no raw control
// characters: a newline becomes \x0a.
std::string quoted(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string q = "\"";
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            q.push_back('\\');
            q.push_back(c);
        } else if (u < 0x20 || u == 0x7F) {
            q += "\\x";
            q.push_back(digits[u >> 4]);
            q.push_back(digits[u & 15]);
        } else {
            q.push_back(c);
        }
    }
    q.push_back('"');
    return q;
}

std::string shown_token(const Token& t)
{
    switch (t.kind) {
    case Tok::End:
        return "the end of the filter";
    case Tok::String:
        return quoted(t.text);
    default:
        return "\"" + t.text + "\"";
    }
}

// Recursive descent over a token list that must end with End. No method takes the End token, which
// keeps peek() within the list. The token references held across take() stay valid because the
// list is not changed during parsing. Each method returns false once fail() has filled the error,
// and callers pass that straight up.
class Parser {
public:
    Parser(const std::vector<Token>& toks, FieldCollector& fields, FilterError& err)
        : toks_(toks), fields_(fields), err_(err)
    {
    }

    bool parse(Node& out)
    {
        // parse_or() stops at the first token it cannot use, so success here still leaves trailing
        // input to check: in "a b" it stops at b.
        if (!parse_or(out, 0))
            return false;
        const Token& t = peek();
        if (t.kind == Tok::RParen)
            return fail(t, "')' without a matching '('");
        if (t.kind != Tok::End)
            return fail(t, "unexpected " + shown_token(t) + " (&& or || may be missing)");
        return true;
    }

private:
    const Token& peek() const { return toks_[pos_]; }
    const Token& take() { return toks_[pos_++]; }

    bool fail(const Token& t, std::string msg)
    {
        err_.message = std::move(msg);
        err_.offset = t.pos;
        err_.length = t.len ? t.len : 1;
        return false;
    }

    // A chain of `sub` joined by `join` becomes one node of type `type`.
    template <class Sub>
    bool chain(Node& out, int depth, Tok join, Node::Type type, Sub sub)
    {
        // A lone operand is handed up unwrapped, so a node appears only where a join was written
        // and describe() adds no empty grouping. "a && b && c" gives one All node with three kids,
        // not a nested pair.
        Node first;
        if (!(this->*sub)(first, depth))
            return false;
        if (peek().kind != join) {
            out = std::move(first);
            return true;
        }
        out = Node{};
        out.type = type;
        out.kids.push_back(std::move(first));
        while (peek().kind == join) {
            take();
            Node next;
            if (!(this->*sub)(next, depth))
                return false;
            out.kids.push_back(std::move(next));
        }
        return true;
    }

    // Precedence comes from who calls whom: operands of || are whole && chains, so "a || b && c"
    // becomes Any of a and All of b, c.
    bool parse_or(Node& out, int depth) { return chain(out, depth, Tok::Or, Node::Any, &Parser::parse_and); }
    bool parse_and(Node& out, int depth) { return chain(out, depth, Tok::And, Node::All, &Parser::parse_unary); }

    bool parse_unary(Node& out, int depth)
    {
        const Token& t = peek();
        if (t.kind == Tok::Not || t.kind == Tok::LParen) {
            // Each '!' and each '(' costs one level, so "!(a)" uses two. The limit bounds the
            // recursion here and also that of eval() and describe_node() over the finished tree.
            if (depth >= DisplayFilter::kMaxNesting)
                return fail(t, "nested more than " + std::to_string(DisplayFilter::kMaxNesting) + " deep");
        }
        if (t.kind == Tok::Not) {
            take();
            out = Node{};
            out.type = Node::Not;
            out.kids.emplace_back();
            // Recurses into parse_unary() and not parse_and(), so "!a && b" negates only a. The
            // comparison belongs to the operand: "!a == 1" means not (a == 1).
            return parse_unary(out.kids.back(), depth + 1);
        }
        if (t.kind == Tok::LParen) {
            const Token& open = take();
            if (!parse_or(out, depth + 1))
                return false;
            if (peek().kind != Tok::RParen) {
                // At the end of input there is no text to point at, so the error marks the
                // parenthesis that was left open.
                if (peek().kind == Tok::End)
                    return fail(open, "'(' is never closed");
                return fail(peek(), "unexpected " + shown_token(peek()) + " (expected ')', && or ||)");
            }
            take();
            return true;
        }
        return parse_test(out);
    }

    bool parse_test(Node& out)
    {
        const Token& f = peek();
        if (f.kind != Tok::Word || !field_name_shape(f.text)) {
            if (f.kind == Tok::End)
                return fail(f, "expected a field name at the end of the filter");
            return fail(f, "expected a field name, found " + shown_token(f));
        }
        take();
        out = Node{};
        out.name = f.text;
        bool is_time = f.text == kTimeField;
        if (!is_time) {
            // Repeated names get the same slot back, so a field tested several times is gathered
            // once per frame.
            out.slot = fields_.add(f.text);
            if (out.slot < 0) {
                std::string msg = "unknown field \"" + f.text + "\"";
                std::string near = closest_filter_name(f.text);
                if (!near.empty())
                    msg += "; did you mean \"" + near + "\"?";
                return fail(f, msg);
            }
        }
        const Token& op = peek();
        if (op.kind != Tok::Compare && op.kind != Tok::Contains) {
            // Every frame has a time, so naming the time field alone is true without looking at
            // the tree.
            out.type = is_time ? Node::True : Node::Present;
            return true;
        }
        take();
        out.op = op.op;
        const Token& v = peek();
        if (v.kind != Tok::Word && v.kind != Tok::String) {
            return fail(v, std::string("expected a value after '") + filter_detail::op_text(op.op) + "', found " +
                               shown_token(v));
        }
        take();
        // The lexer has already decoded a string's escapes; quoting puts them back for describe().
        out.literal = v.kind == Tok::String ? quoted(v.text) : v.text;
        if (is_time)
            return time_value(out, op, v);
        out.type = Node::Compare;
        return field_value(out, op, v);
    }

    bool time_value(Node& out, const Token& op, const Token& v)
    {
        if (op.op == Op::Contains)
            return fail(op, "frame.time_relative is a number of seconds; contains needs bytes or text");
        const char* s = v.text.c_str();
        char* end = nullptr;
        // strtod() reports a range error only through errno and does not clear it on success, so
        // it must be zeroed first.
        errno = 0;
        double d = v.kind == Tok::Word ? std::strtod(s, &end) : 0;
        // The whole word must be consumed, so "1.5" passes and "1.5s" does not. strtod() would
        // also accept hexadecimal, "inf" and "nan"; the letters x and n rule those out.
        if (v.kind != Tok::Word || !end || *end || errno || !std::isfinite(d) || v.text.find_first_of("xXnN") != std::string::npos)
            return fail(v, "frame.time_relative is a number of seconds; " + shown_token(v) + " is not");
        out.type = Node::Time;
        out.seconds = d;
        return true;
    }

    // Reads the value once for each kind among the fields of the name; a kind
    // the value does not fit is left out (its items never match), and when
    // no kind fits the first one's complaint is the error.
    bool field_value(Node& out, const Token& op, const Token& v)
    {
        std::string first_error;
        bool any = false;
        bool seen[4] = {false, false, false, false};
        if (op.op == Op::Contains) {
            bool numbers_only = true;
            // One name may belong to several registered fields of different types. Only when all
            // are numbers is the operator itself at fault, and the error then points at it and not
            // at the value.
            for (int id : fields_named(out.name))
                numbers_only = numbers_only && kind_of(field_info(id)->type) == Kind::Number;
            if (numbers_only)
                return fail(op, "\"" + out.name + "\" is a number; contains needs bytes or text");
        }
        for (int id : fields_named(out.name)) {
            Kind k = kind_of(field_info(id)->type);
            // Fields of the same kind read the value identically, so one attempt per kind is
            // enough.
            if (seen[int(k)])
                continue;
            seen[int(k)] = true;
            std::string why;
            if (read_value(out, k, op, v, why)) {
                out.has[int(k)] = true;
                any = true;
            } else if (first_error.empty()) {
                first_error = why;
            }
        }
        if (!any)
            return fail(v, first_error);
        return true;
    }

    // Tries the value as kind `k`. On failure it sets `why` and leaves `out` untouched, which
    // field_value() relies on because an earlier kind may already have stored its value there.
    bool read_value(Node& out, Kind k, const Token& op, const Token& v, std::string& why)
    {
        std::string what = "\"" + out.name + "\" is " + kind_name(k);
        switch (k) {
        case Kind::Number: {
            if (op.op == Op::Contains) {
                why = what + "; contains needs bytes or text";
                return false;
            }
            if (v.kind == Tok::Word) {
                if (parse_integer(v.text, out.number))
                    return true;
                // The words work for every number field, not only booleans, as 1 and 0.
                if (v.text == "true" || v.text == "True" || v.text == "TRUE") {
                    out.number = 1;
                    return true;
                }
                if (v.text == "false" || v.text == "False" || v.text == "FALSE") {
                    out.number = 0;
                    return true;
                }
            }
            why = what + "; " + shown_token(v) + " is not a whole number (decimal or 0x hexadecimal) in range";
            return false;
        }
        case Kind::Ether:
        case Kind::Bytes: {
            std::string b;
            if (v.kind == Tok::String) {
                b = v.text;
            } else if (!parse_byte_string(v.text, true, b)) {
                why = what + "; " + shown_token(v) + " is not bytes (hexadecimal pairs such as 01:02:0a)";
                return false;
            }
            // Only a whole comparison needs all six bytes; contains may look for part of an
            // address, such as 00:11.
            if (k == Kind::Ether && op.op != Op::Contains && b.size() != 6) {
                why = what + "; " + shown_token(v) + " is not six bytes (such as 00:11:22:33:44:55)";
                return false;
            }
            // Only a quoted "" can be empty here. With == it is a valid value that matches an item
            // covering no bytes, but searching for nothing has no useful answer.
            if (b.empty() && op.op == Op::Contains) {
                why = "contains needs at least one byte";
                return false;
            }
            out.bytes = b;
            return true;
        }
        case Kind::Text: {
            std::string b;
            if (v.kind == Tok::String) {
                // Unquoted text is accepted only as colon-separated pairs, so 41:42 means "AB". A
                // plain word such as cafe is refused even though it reads as hexadecimal.
                b = v.text;
            } else if (v.text.find(':') == std::string::npos || !parse_byte_string(v.text, false, b)) {
                why = what + "; give the text in double quotes, not " + shown_token(v);
                return false;
            }
            if (b.empty() && op.op == Op::Contains) {
                why = "contains needs at least one character";
                return false;
            }
            out.bytes = b;
            return true;
        }
        }
        return false;
    }

    const std::vector<Token>& toks_;
    FieldCollector& fields_;
    FilterError& err_;
    size_t pos_ = 0;
};

std::string describe_node(const Node& n)
{
    switch (n.type) {
    case Node::True:
        return n.name;
    case Node::Present:
        return n.name;
    case Node::Compare:
    case Node::Time:
        return n.name + " " + filter_detail::op_text(n.op) + " " + n.literal;
    case Node::Not:
        return "(!" + describe_node(n.kids[0]) + ")";
    case Node::All:
    case Node::Any: {
        std::string s = "(";
        for (size_t i = 0; i < n.kids.size(); ++i) {
            if (i)
                s += n.type == Node::All ? " && " : " || ";
            s += describe_node(n.kids[i]);
        }
        return s + ")";
    }
    }
    return "";
}

} // namespace

char filter_value_kind(enum ftenum t)
{
    // The letters follow the order of the Kind enumerators and must change with them.
    return "NEBT"[int(kind_of(t))];
}

// The item must have its field info set, as the items kept by FieldCollector do. The result may
// point into `scratch`, so the caller keeps that array alive as long as it uses the span.
std::span<const guint8> filter_item_bytes(const proto_node* item, std::span<const DataSource> sources,
                                          guint8 (&scratch)[6])
{
    const header_field_info* h = item->hfi;
    std::span<const guint8> b;
    if (kind_of(h->type) == Kind::Text) {
        // Text is read from the item itself, not from the data sources; a null pointer counts as
        // empty text.
        b = {item->bytes, size_t(item->bytes ? item->bytes_len : 0)};
        if (h->type == FT_STRINGZ && !b.empty()) {
            const void* z = std::memchr(b.data(), 0, b.size());
            if (z)
                b = b.first(size_t(static_cast<const guint8*>(z) - b.data()));
        }
    } else {
        b = item_bytes(item, sources);
    }
    // An address of another length is left in captured order, since `scratch` holds exactly six
    // bytes.
    if (h->type == FT_BDADDR && b.size() == sizeof scratch) {
        // written most significant byte first, sent least significant first
        std::reverse_copy(b.begin(), b.end(), scratch);
        b = scratch;
    }
    return b;
}

// compile() fills `root` and the slots of `fields`; matches() refreshes the gathered items,
// `sources` and `rel_time` for each frame before eval() reads them. The slot numbers in `root`
// mean something only with this `fields`, so the two are replaced together.
struct DisplayFilter::Impl {
    Node root;
    bool blank = true;
    FieldCollector fields;
    std::span<const DataSource> sources;
    double rel_time = 0;

    bool item_matches(const Node& n, const proto_node* item) const
    {
        const header_field_info* h = item->hfi;
        Kind k = kind_of(h->type);
        // The value did not fit this item's kind, so no operator holds for it, not even !=.
        if (!n.has[int(k)])
            return false;
        if (k == Kind::Number)
            return holds(n.op, item->value < n.number ? -1 : item->value > n.number ? 1 : 0);
        guint8 reversed[6];
        std::span<const guint8> b = filter_item_bytes(item, sources, reversed);
        if (n.op == Op::Contains)
            return std::search(b.begin(), b.end(), n.bytes.begin(), n.bytes.end(),
                               [](guint8 x, char y) { return x == guint8(y); }) != b.end();
        return holds(n.op, compare_bytes(b, n.bytes));
    }

    bool eval(const Node& n) const
    {
        switch (n.type) {
        case Node::True:
            return true;
        case Node::All:
            for (const Node& k : n.kids)
                if (!eval(k))
                    return false;
            return true;
        case Node::Any:
            for (const Node& k : n.kids)
                if (eval(k))
                    return true;
            return false;
        case Node::Not:
            return !eval(n.kids[0]);
        case Node::Present:
            return !fields.items(n.slot).empty();
        case Node::Compare:
            // One satisfying occurrence is enough, so "x != 5" is not the same as "!(x == 5)".
            // With items 5 and 6 the first is true and the second false; with no item at all the
            // first is false and the second true.
            for (const proto_node* item : fields.items(n.slot))
                if (item_matches(n, item))
                    return true;
            return false;
        case Node::Time:
            return holds(n.op, rel_time < n.seconds ? -1 : rel_time > n.seconds ? 1 : 0);
        }
        return false;
    }
};

// A filter is usable, and blank, before the first compile().
DisplayFilter::DisplayFilter() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
DisplayFilter::~DisplayFilter() = default;

bool DisplayFilter::compile(std::string_view expr, FilterError& err)
{
    // Drops the previous filter first, so a failed compile() leaves a blank one that matches every
    // frame; callers must check the result.
    impl_ = std::make_unique<Impl>();
    std::vector<Token> toks;
    if (!filter_detail::tokenize(expr, toks, err))
        return false;
    if (toks.size() == 1) // only the end: a blank filter
        return true;
    Parser p(toks, impl_->fields, err);
    Node root;
    if (!p.parse(root)) {
        // Parsing may have added slots before it failed, so the half-filled collector is thrown
        // away too.
        impl_ = std::make_unique<Impl>();
        return false;
    }
    impl_->root = std::move(root);
    impl_->blank = false;
    return true;
}

bool DisplayFilter::blank() const
{
    return impl_->blank;
}

bool DisplayFilter::matches(const proto_node* tree, std::span<const DataSource> sources, double rel_time)
{
    // Returns before the tree is touched, so a blank filter accepts a null one.
    if (impl_->blank)
        return true;
    // Must come before eval(): it clears the last frame's items and gathers this one's. A null
    // tree leaves every slot empty, so presence tests and comparisons fail and their negations
    // hold.
    impl_->fields.collect(tree);
    impl_->sources = sources;
    impl_->rel_time = rel_time;
    return impl_->eval(impl_->root);
}

std::string DisplayFilter::describe() const
{
    return impl_->blank ? std::string() : describe_node(impl_->root);
}

} // namespace btd
