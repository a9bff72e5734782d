// Tokens of the display filter.
#pragma once

#include "filter/filter.h"

#include <string>
#include <string_view>
#include <vector>

namespace btd::filter_detail {

enum class Tok { End, LParen, RParen, And, Or, Not, Compare, Contains, String, Word };
enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Contains };

struct Token {
    Tok kind = Tok::End;
    Op op = Op::Eq;   // for Compare (and Contains)
    size_t pos = 0;   // byte offset in the expression
    size_t len = 0;   // bytes of the expression the token spans
    std::string text; // a word as written; a string's decoded bytes
};

// Splits `expr` into tokens ending with one End token.  False with `err`
// set at the offending character.
bool tokenize(std::string_view expr, std::vector<Token>& out, FilterError& err);

const char* op_text(Op op);

} // namespace btd::filter_detail
