// The display filter's lexer: operators, parentheses, quoted strings and
// words (field names, numbers, byte strings, keywords).
#include "filter/lexer.h"

#include "engine/engine.h"

#include <cctype>

namespace btd::filter_detail {

namespace {

// The dot is for field names, the colon for byte strings and the minus for negative numbers. As a
// result "a-b" is one word, while "a==1" splits at the operator without needing blanks.
bool word_char(char c)
{
    // The cast keeps bytes from 0x80 up from reaching isalnum as negative values, for which it is
    // undefined.
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '.' || c == ':' || c == '-';
}

// Ignores case in `w`, but `k` must be lower case. The whole word has to match: "AND" is the
// keyword, while "android" and "an" are not.
bool keyword(std::string_view w, const char* k)
{
    size_t i = 0;
    for (; k[i]; ++i)
        if (i >= w.size() || std::tolower(static_cast<unsigned char>(w[i])) != k[i])
            return false;
    return i == w.size();
}

// `i` is the start of the next token and moves on once a token is complete, so a failure can still
// report where the token began. tokenize() fills the first three members by position, so their
// order matters.
struct Lexer {
    std::string_view s;
    std::vector<Token>& out;
    FilterError& err;
    size_t i = 0;

    bool fail(size_t pos, size_t len, std::string msg)
    {
        err.message = std::move(msg);
        err.offset = pos;
        err.length = len;
        return false;
    }

    void push(Tok kind, size_t len, Op op = Op::Eq)
    {
        Token t;
        t.kind = kind;
        t.op = op;
        // The position is recorded before `i` advances, and `text` keeps the source spelling for
        // use in error messages.
        t.pos = i;
        t.len = len;
        t.text = std::string(s.substr(i, len));
        out.push_back(std::move(t));
        i += len;
    }

    // Reads from the opening quote to the closing one. The token's position and length cover the
    // source with its quotes and escapes, while `text` holds the resolved bytes: "a\n" is 5 long
    // in the source and 2 in `text`.
    bool string()
    {
        Token t;
        t.kind = Tok::String;
        t.pos = i;
        size_t p = i + 1;
        for (;;) {
            // An escaped final quote also ends up here, since it belongs to the text and does not
            // close it.
            if (p >= s.size())
                return fail(i, s.size() - i, "the text that starts here has no closing '\"'");
            char c = s[p];
            if (c == '"') {
                ++p;
                break;
            }
            if (c != '\\') {
                t.text.push_back(c);
                ++p;
                continue;
            }
            if (p + 1 >= s.size())
                return fail(i, s.size() - i, "the text that starts here has no closing '\"'");
            char e = s[p + 1];
            switch (e) {
            case '"':
            case '\\':
                t.text.push_back(e);
                p += 2;
                break;
            case 'n':
                t.text.push_back('\n');
                p += 2;
                break;
            case 't':
                t.text.push_back('\t');
                p += 2;
                break;
            case 'r':
                t.text.push_back('\r');
                p += 2;
                break;
            case 'x': {
                // Missing digits at the end of the input count as invalid ones. Exactly two are
                // read, so \x414 is the byte 0x41 followed by the character 4.
                int hi = p + 2 < s.size() ? hex_digit(s[p + 2]) : -1;
                int lo = p + 3 < s.size() ? hex_digit(s[p + 3]) : -1;
                if (hi < 0 || lo < 0)
                    return fail(p, 2, "\\x needs two hexadecimal digits");
                t.text.push_back(char(hi << 4 | lo));
                p += 4;
                break;
            }
            default:
                return fail(p, 2, std::string("unknown escape \\") + e + " (\\\" \\\\ \\n \\t \\r \\xNN)");
            }
        }
        t.len = p - i;
        out.push_back(std::move(t));
        i = p;
        return true;
    }

    // run() calls this on a word character, so the word has at least one and `i` is sure to
    // advance.
    void word()
    {
        size_t p = i;
        while (p < s.size() && word_char(s[p]))
            ++p;
        std::string_view w = s.substr(i, p - i);
        static const struct {
            const char* name;
            Tok kind;
            Op op;
        } words[] = {
            {"and", Tok::And, Op::Eq},     {"or", Tok::Or, Op::Eq},       {"not", Tok::Not, Op::Eq},
            {"eq", Tok::Compare, Op::Eq},  {"ne", Tok::Compare, Op::Ne},  {"lt", Tok::Compare, Op::Lt},
            {"le", Tok::Compare, Op::Le},  {"gt", Tok::Compare, Op::Gt},  {"ge", Tok::Compare, Op::Ge},
            {"contains", Tok::Contains, Op::Contains},
        };
        for (const auto& k : words) {
            // Keywords win wherever they stand, so a field with such a name cannot be written; the
            // same word in quotes stays text because string() does not consult this table.
            if (keyword(w, k.name)) {
                push(k.kind, w.size(), k.op);
                return;
            }
        }
        Token t;
        t.kind = Tok::Word;
        t.pos = i;
        t.len = w.size();
        t.text = std::string(w);
        out.push_back(std::move(t));
        i = p;
    }

    bool run()
    {
        while (i < s.size()) {
            char c = s[i];
            // A zero byte stands in for the missing next character, so the two-character tests
            // below simply fail at the end of the input.
            char next = i + 1 < s.size() ? s[i + 1] : '\0';
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i;
            } else if (c == '(') {
                push(Tok::LParen, 1);
            } else if (c == ')') {
                push(Tok::RParen, 1);
            } else if (c == '&') {
                if (next != '&')
                    return fail(i, 1, "'&' alone is not an operator (&& or and)");
                push(Tok::And, 2);
            } else if (c == '|') {
                if (next != '|')
                    return fail(i, 1, "'|' alone is not an operator (|| or or)");
                push(Tok::Or, 2);
            } else if (c == '!') {
                // The two-character operator is tried first; otherwise "a != 1" would split into a
                // negation and a stray '='. The same goes for <= and >= below.
                if (next == '=')
                    push(Tok::Compare, 2, Op::Ne);
                else
                    push(Tok::Not, 1);
            } else if (c == '=') {
                if (next != '=')
                    return fail(i, 1, "'=' alone is not an operator (== or eq)");
                push(Tok::Compare, 2, Op::Eq);
            } else if (c == '<') {
                if (next == '=')
                    push(Tok::Compare, 2, Op::Le);
                else
                    push(Tok::Compare, 1, Op::Lt);
            } else if (c == '>') {
                if (next == '=')
                    push(Tok::Compare, 2, Op::Ge);
                else
                    push(Tok::Compare, 1, Op::Gt);
            } else if (c == '"') {
                if (!string())
                    return false;
            } else if (word_char(c)) {
                word();
            } else {
                size_t len = 1;
                // Continuation bytes are taken along so that a UTF-8 character is shown and marked
                // whole: a three-byte one gives a length of 3, not a broken first byte.
                while (i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80)
                    ++len;
                std::string shown(s.substr(i, len));
                // Control characters are spelled out, for example 0x7F as \x7f, so that the
                // message stays readable on a terminal.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static const char digits[] = "0123456789abcdef";
                    shown = std::string("\\x") + digits[(c >> 4) & 15] + digits[c & 15];
                }
                return fail(i, len, "unexpected character '" + shown + "'");
            }
        }
        // The End token sits one past the text, so "something is missing" errors point there. It
        // also makes a list of size 1 the sign of a blank filter in compile().
        Token end;
        end.kind = Tok::End;
        end.pos = s.size();
        end.len = 0;
        out.push_back(std::move(end));
        return true;
    }
};

} // namespace

// On failure `out` holds the tokens read so far without an End token, so it must not be handed to
// the parser.
bool tokenize(std::string_view expr, std::vector<Token>& out, FilterError& err)
{
    out.clear();
    Lexer l{expr, out, err};
    return l.run();
}

// Gives one spelling per operator whichever form was typed, for use in describe() and in the
// parser's messages.
const char* op_text(Op op)
{
    switch (op) {
    case Op::Eq:
        return "==";
    case Op::Ne:
        return "!=";
    case Op::Lt:
        return "<";
    case Op::Le:
        return "<=";
    case Op::Gt:
        return ">";
    case Op::Ge:
        return ">=";
    case Op::Contains:
        return "contains";
    }
    return "?";
}

} // namespace btd::filter_detail
