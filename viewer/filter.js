// The display filter of -Y, in the page: the same grammar, the same errors
// (with their column) and the same results, over the frames' JSON.
//
//   FIELD                         the field occurs in the frame
//   FIELD OP VALUE                OP: == != < <= > >=  (eq ne lt le gt ge)
//   FIELD contains VALUE          bytes or text within the field's value
//   EXPR && EXPR, EXPR || EXPR    also "and", "or"; && binds tighter than ||
//   ! EXPR                        also "not"
//   ( EXPR )
//
// Positions are counted in characters (code points), as -Y's columns are.
// Values that the program compares as bytes are arrays of byte values.
"use strict";

const BtdFilter = (function () {
  const MAX_NESTING = 200;
  const TIME_FIELD = "frame.time_relative";
  const KIND_NAME = { N: "a number", E: "an Ethernet address", B: "bytes", T: "text" };
  const OP_TEXT = { eq: "==", ne: "!=", lt: "<", le: "<=", gt: ">", ge: ">=", contains: "contains" };

  function utf8(cp, out) {
    if (cp < 0x80) out.push(cp);
    else if (cp < 0x800) out.push(0xc0 | (cp >> 6), 0x80 | (cp & 63));
    else if (cp < 0x10000) out.push(0xe0 | (cp >> 12), 0x80 | ((cp >> 6) & 63), 0x80 | (cp & 63));
    else out.push(0xf0 | (cp >> 18), 0x80 | ((cp >> 12) & 63), 0x80 | ((cp >> 6) & 63), 0x80 | (cp & 63));
    return out;
  }
  function hexDigit(c) {
    if (c >= "0" && c <= "9") return c.charCodeAt(0) - 48;
    if (c >= "a" && c <= "f") return c.charCodeAt(0) - 87;
    if (c >= "A" && c <= "F") return c.charCodeAt(0) - 55;
    return -1;
  }
  function hex2(n) { return (n < 16 ? "0" : "") + n.toString(16); }
  function isWordChar(c) { return c !== undefined && /^[A-Za-z0-9_.:-]$/.test(c); }
  function bytesToText(bytes) {
    return new TextDecoder("utf-8").decode(new Uint8Array(bytes));
  }

  class FilterError extends Error {
    constructor(message, offset, length) { super(message); this.offset = offset; this.length = length || 1; }
  }

  // ---- tokens -------------------------------------------------------------
  function tokenize(expr) {
    const s = Array.from(expr); // code points
    const out = [];
    let i = 0;
    const push = (kind, len, op) => { out.push({ kind, op: op || "eq", pos: i, len, text: s.slice(i, i + len).join("") }); i += len; };
    const fail = (pos, len, msg) => { throw new FilterError(msg, pos, len); };
    const KEYWORDS = new Map([["and", ["and"]], ["or", ["or"]], ["not", ["not"]], ["eq", ["cmp", "eq"]],
      ["ne", ["cmp", "ne"]], ["lt", ["cmp", "lt"]], ["le", ["cmp", "le"]], ["gt", ["cmp", "gt"]], ["ge", ["cmp", "ge"]],
      ["contains", ["contains", "contains"]]]);
    while (i < s.length) {
      const c = s[i], next = s[i + 1];
      if (c === " " || c === "\t" || c === "\n" || c === "\r") { ++i; }
      else if (c === "(") push("(", 1);
      else if (c === ")") push(")", 1);
      else if (c === "&") { if (next !== "&") fail(i, 1, "'&' alone is not an operator (&& or and)"); push("and", 2); }
      else if (c === "|") { if (next !== "|") fail(i, 1, "'|' alone is not an operator (|| or or)"); push("or", 2); }
      else if (c === "!") { if (next === "=") push("cmp", 2, "ne"); else push("not", 1); }
      else if (c === "=") { if (next !== "=") fail(i, 1, "'=' alone is not an operator (== or eq)"); push("cmp", 2, "eq"); }
      else if (c === "<") { if (next === "=") push("cmp", 2, "le"); else push("cmp", 1, "lt"); }
      else if (c === ">") { if (next === "=") push("cmp", 2, "ge"); else push("cmp", 1, "gt"); }
      else if (c === '"') {
        const start = i;
        const bytes = [];
        let p = i + 1;
        for (;;) {
          if (p >= s.length) fail(start, s.length - start, "the text that starts here has no closing '\"'");
          const d = s[p];
          if (d === '"') { ++p; break; }
          if (d !== "\\") { utf8(d.codePointAt(0), bytes); ++p; continue; }
          if (p + 1 >= s.length) fail(start, s.length - start, "the text that starts here has no closing '\"'");
          const e = s[p + 1];
          if (e === '"' || e === "\\") { bytes.push(e.charCodeAt(0)); p += 2; }
          else if (e === "n") { bytes.push(10); p += 2; }
          else if (e === "t") { bytes.push(9); p += 2; }
          else if (e === "r") { bytes.push(13); p += 2; }
          else if (e === "x") {
            const hi = p + 2 < s.length ? hexDigit(s[p + 2]) : -1;
            const lo = p + 3 < s.length ? hexDigit(s[p + 3]) : -1;
            if (hi < 0 || lo < 0) fail(p, 2, "\\x needs two hexadecimal digits");
            bytes.push((hi << 4) | lo);
            p += 4;
          } else fail(p, 2, "unknown escape \\" + e + " (\\\" \\\\ \\n \\t \\r \\xNN)");
        }
        out.push({ kind: "string", op: "eq", pos: start, len: p - start, bytes });
        i = p;
      } else if (isWordChar(c)) {
        let p = i;
        while (p < s.length && isWordChar(s[p])) ++p;
        const w = s.slice(i, p).join("");
        const k = KEYWORDS.get(w.toLowerCase());
        if (k) push(k[0], w.length, k[1]);
        else { out.push({ kind: "word", op: "eq", pos: i, len: w.length, text: w }); i = p; }
      } else {
        const code = c.codePointAt(0);
        const shown = code < 0x20 || code === 0x7f ? "\\x" + hex2(code) : c;
        fail(i, 1, "unexpected character '" + shown + "'");
      }
    }
    out.push({ kind: "end", op: "eq", pos: s.length, len: 0, text: "" });
    return out;
  }

  function quoted(bytes) {
    const out = [];
    for (const u of bytes) {
      if (u === 0x22 || u === 0x5c) out.push(0x5c, u);
      else if (u < 0x20 || u === 0x7f) for (const ch of "\\x" + hex2(u)) out.push(ch.charCodeAt(0));
      else out.push(u);
    }
    return '"' + bytesToText(out) + '"';
  }
  function shownToken(t) {
    if (t.kind === "end") return "the end of the filter";
    if (t.kind === "string") return quoted(t.bytes);
    return '"' + t.text + '"';
  }

  // ---- values ---------------------------------------------------------------
  function parseInteger(w) {
    let i = 0, negative = false;
    if (w[0] === "-") { negative = true; i = 1; }
    let base = 10n;
    if (w.length > i + 2 && w[i] === "0" && (w[i + 1] === "x" || w[i + 1] === "X")) { base = 16n; i += 2; }
    if (i >= w.length) return null;
    const limit = negative ? (1n << 63n) : (1n << 63n) - 1n;
    let v = 0n;
    for (; i < w.length; ++i) {
      const c = w[i];
      let d;
      if (c >= "0" && c <= "9") d = BigInt(c.charCodeAt(0) - 48);
      else if (base === 16n && hexDigit(c) >= 0) d = BigInt(hexDigit(c));
      else return null;
      if (v > (limit - d) / base) return null;
      v = v * base + d;
    }
    return negative ? -v : v;
  }
  function parseByteString(w, contiguous) {
    const colons = w.indexOf(":") >= 0;
    if (!colons && !contiguous && w.length !== 2) return null;
    const out = [];
    let i = 0;
    while (i < w.length) {
      if (i + 1 >= w.length) return null;
      const hi = hexDigit(w[i]), lo = hexDigit(w[i + 1]);
      if (hi < 0 || lo < 0) return null;
      out.push((hi << 4) | lo);
      i += 2;
      if (colons && i < w.length) {
        if (w[i] !== ":" || i + 1 >= w.length) return null;
        ++i;
      }
    }
    return out.length ? out : null;
  }
  function fieldNameShape(w) { return /^[A-Za-z_]/.test(w) && w.indexOf(":") < 0; }

  function editDistance(a, b) {
    const row = [];
    for (let j = 0; j <= b.length; ++j) row[j] = j;
    for (let i = 1; i <= a.length; ++i) {
      let diag = row[0];
      row[0] = i;
      for (let j = 1; j <= b.length; ++j) {
        const up = row[j];
        row[j] = Math.min(row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] === b[j - 1] ? 0 : 1));
        diag = up;
      }
    }
    return row[b.length];
  }

  // ---- parser ---------------------------------------------------------------
  // `fields`: [[name, kinds], ...] in registration order (kinds: letters of NEBT).
  function compile(expr, fields) {
    const kindsOf = new Map(fields);
    const toks = tokenize(expr);
    if (toks.length === 1) return { blank: true, names: new Set(), root: null };
    let pos = 0;
    const names = new Set();
    const peek = () => toks[pos];
    const take = () => toks[pos++];
    const fail = (t, msg) => { throw new FilterError(msg, t.pos, t.len || 1); };

    function chain(depth, join, type, sub) {
      const first = sub(depth);
      if (peek().kind !== join) return first;
      const node = { type, kids: [first] };
      while (peek().kind === join) { take(); node.kids.push(sub(depth)); }
      return node;
    }
    const parseOr = (d) => chain(d, "or", "any", parseAnd);
    const parseAnd = (d) => chain(d, "and", "all", parseUnary);
    function parseUnary(depth) {
      const t = peek();
      if ((t.kind === "not" || t.kind === "(") && depth >= MAX_NESTING) fail(t, "nested more than " + MAX_NESTING + " deep");
      if (t.kind === "not") { take(); return { type: "not", kids: [parseUnary(depth + 1)] }; }
      if (t.kind === "(") {
        const open = take();
        const inner = parseOr(depth + 1);
        if (peek().kind !== ")") {
          if (peek().kind === "end") fail(open, "'(' is never closed");
          fail(peek(), "unexpected " + shownToken(peek()) + " (expected ')', && or ||)");
        }
        take();
        return inner;
      }
      return parseTest();
    }
    function closest(name) {
      let best = "", bestD = Infinity;
      for (const [candidate] of fields) {
        const d = editDistance(name, candidate);
        if (d < bestD) { bestD = d; best = candidate; }
      }
      return best;
    }
    function parseTest() {
      const f = peek();
      if (f.kind !== "word" || !fieldNameShape(f.text)) {
        if (f.kind === "end") fail(f, "expected a field name at the end of the filter");
        fail(f, "expected a field name, found " + shownToken(f));
      }
      take();
      const node = { type: "present", name: f.text };
      const isTime = f.text === TIME_FIELD;
      if (!isTime) {
        if (!kindsOf.has(f.text)) {
          let msg = 'unknown field "' + f.text + '"';
          const near = closest(f.text);
          if (near) msg += '; did you mean "' + near + '"?';
          fail(f, msg);
        }
        names.add(f.text);
      }
      const op = peek();
      if (op.kind !== "cmp" && op.kind !== "contains") {
        if (isTime) node.type = "true";
        return node;
      }
      take();
      node.op = op.op;
      const v = peek();
      if (v.kind !== "word" && v.kind !== "string")
        fail(v, "expected a value after '" + OP_TEXT[op.op] + "', found " + shownToken(v));
      take();
      if (isTime) return timeValue(node, op, v);
      node.type = "compare";
      return fieldValue(node, op, v);
    }
    function timeValue(node, op, v) {
      if (op.op === "contains") fail(op, "frame.time_relative is a number of seconds; contains needs bytes or text");
      const ok = v.kind === "word" && /^-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(v.text) && /[0-9]/.test(v.text) &&
        Number.isFinite(Number(v.text));
      if (!ok) fail(v, "frame.time_relative is a number of seconds; " + shownToken(v) + " is not");
      node.type = "time";
      node.seconds = Number(v.text);
      return node;
    }
    function fieldValue(node, op, v) {
      const kinds = kindsOf.get(node.name);
      if (op.op === "contains" && [...kinds].every((k) => k === "N"))
        fail(op, '"' + node.name + '" is a number; contains needs bytes or text');
      node.has = {};
      let firstError = "", any = false;
      for (const k of kinds) {
        const why = readValue(node, k, op, v);
        if (why === null) { node.has[k] = true; any = true; }
        else if (!firstError) firstError = why;
      }
      if (!any) fail(v, firstError);
      return node;
    }
    function readValue(node, k, op, v) {
      const what = '"' + node.name + '" is ' + KIND_NAME[k];
      if (k === "N") {
        if (op.op === "contains") return what + "; contains needs bytes or text";
        if (v.kind === "word") {
          const n = parseInteger(v.text);
          if (n !== null) { node.number = n; return null; }
          if (v.text === "true" || v.text === "True" || v.text === "TRUE") { node.number = 1n; return null; }
          if (v.text === "false" || v.text === "False" || v.text === "FALSE") { node.number = 0n; return null; }
        }
        return what + "; " + shownToken(v) + " is not a whole number (decimal or 0x hexadecimal) in range";
      }
      let b;
      if (k === "E" || k === "B") {
        if (v.kind === "string") b = v.bytes;
        else {
          b = parseByteString(v.text, true);
          if (!b) return what + "; " + shownToken(v) + " is not bytes (hexadecimal pairs such as 01:02:0a)";
        }
        if (k === "E" && op.op !== "contains" && b.length !== 6)
          return what + "; " + shownToken(v) + " is not six bytes (such as 00:11:22:33:44:55)";
        if (b.length === 0 && op.op === "contains") return "contains needs at least one byte";
      } else {
        if (v.kind === "string") b = v.bytes;
        else {
          b = v.text.indexOf(":") >= 0 ? parseByteString(v.text, false) : null;
          if (!b) return what + "; give the text in double quotes, not " + shownToken(v);
        }
        if (b.length === 0 && op.op === "contains") return "contains needs at least one character";
      }
      node.bytes = b;
      return null;
    }

    const root = parseOr(0);
    const t = peek();
    if (t.kind === ")") fail(t, "')' without a matching '('");
    if (t.kind !== "end") fail(t, "unexpected " + shownToken(t) + " (&& or || may be missing)");
    return { blank: false, names, root, kindsOf };
  }

  // "column N: MESSAGE", the expression and a caret line, as -Y prints them.
  function formatError(expr, e) {
    const s = Array.from(expr);
    const off = Math.min(e.offset, s.length);
    const len = Math.min(Math.max(e.length, 1), Math.max(s.length - off, 1));
    let out = "column " + (off + 1) + ": " + e.message + "\n    ";
    for (const c of s) {
      const u = c.codePointAt(0);
      out += u < 0x20 || u === 0x7f ? " " : c;
    }
    out += "\n    " + " ".repeat(off) + "^";
    const width = off < s.length ? Math.min(len, s.length - off) : 1;
    if (width > 1) out += "~".repeat(width - 1);
    return out;
  }

  // ---- evaluation -----------------------------------------------------------
  function hexBytes(h) {
    const out = new Array(h.length >> 1);
    for (let i = 0; i < out.length; ++i) out[i] = parseInt(h.substr(2 * i, 2), 16);
    return out;
  }
  function compareBytes(a, b) {
    const n = Math.min(a.length, b.length);
    for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
    return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
  }
  function holds(op, c) {
    switch (op) {
      case "eq": return c === 0;
      case "ne": return c !== 0;
      case "lt": return c < 0;
      case "le": return c <= 0;
      case "gt": return c > 0;
      case "ge": return c >= 0;
    }
    return false;
  }
  function containsBytes(hay, needle) {
    outer: for (let i = 0; i + needle.length <= hay.length; ++i) {
      for (let j = 0; j < needle.length; ++j) if (hay[i + j] !== needle[j]) continue outer;
      return true;
    }
    return false;
  }

  // The items of the filter's fields in a frame, in tree order, each with
  // its position in the tree (the key of the frame's "filter" values).
  function gather(frame, names) {
    const found = new Map();
    let index = 0;
    const stack = [];
    for (let i = frame.tree.length - 1; i >= 0; --i) stack.push(frame.tree[i]);
    while (stack.length) {
      const n = stack.pop();
      const at = index++;
      if (n.field !== null && names.has(n.field)) {
        let list = found.get(n.field);
        if (!list) found.set(n.field, (list = []));
        list.push({ n, at });
      }
      for (let i = n.children.length - 1; i >= 0; --i) stack.push(n.children[i]);
    }
    return found;
  }

  function coveredBytes(frame, n) {
    const src = n.source === null ? null : frame.sources[n.source];
    if (!src || n.offset < 0 || n.length <= 0 || !src.bytes) return [];
    const total = src.bytes.length >> 1;
    if (n.offset > total) return [];
    const len = Math.min(n.length, total - n.offset);
    return hexBytes(src.bytes.substr(2 * n.offset, 2 * len));
  }

  // Whether the frame matches: `frame` is its parsed line, `time` its
  // exact time since the first frame.
  function matches(compiled, frame, time) {
    if (compiled.blank) return true;
    const items = gather(frame, compiled.names);
    let extra = null;
    const extraOf = (at) => {
      if (!extra) { extra = new Map(); for (const [i, v] of frame.filter || []) extra.set(i, v); }
      return extra.get(at);
    };
    function itemMatches(node, { n, at }) {
      const kinds = compiled.kindsOf.get(n.field);
      let k = kinds[0];
      if (kinds.length > 1) {
        const x = extraOf(at);
        k = typeof n.value === "number" || typeof n.value === "boolean" || typeof x === "number" ? "N" : kinds.replace("N", "")[0];
      }
      if (!node.has[k]) return false;
      if (k === "N") {
        let v = extraOf(at);
        if (v === undefined) v = typeof n.value === "boolean" ? (n.value ? 1 : 0) : n.value;
        if (typeof v !== "number") return false;
        const big = BigInt(v);
        return holds(node.op, big < node.number ? -1 : big > node.number ? 1 : 0);
      }
      // The program gives every item's bytes but a protocol's or a label's,
      // which are the bytes it covers.
      const x = extraOf(at);
      const b = typeof x === "string" ? hexBytes(x) : coveredBytes(frame, n);
      if (node.op === "contains") return containsBytes(b, node.bytes);
      return holds(node.op, compareBytes(b, node.bytes));
    }
    function evaluate(node) {
      switch (node.type) {
        case "true": return true;
        case "all": return node.kids.every(evaluate);
        case "any": return node.kids.some(evaluate);
        case "not": return !evaluate(node.kids[0]);
        case "present": return items.has(node.name);
        case "compare": return (items.get(node.name) || []).some((it) => itemMatches(node, it));
        case "time": return holds(node.op, time < node.seconds ? -1 : time > node.seconds ? 1 : 0);
      }
      return false;
    }
    return evaluate(compiled.root);
  }

  // The same for a frame's line of JSON, parsed only when it holds an item
  // of a field the filter names: without one, the result depends on the
  // time alone, and is that of a frame with an empty tree.
  const EMPTY = { tree: [], sources: [], filter: [] };
  function matchesLine(compiled, line, time) {
    if (compiled.blank) return true;
    if (!compiled.needles) compiled.needles = [...compiled.names].map((n) => '"field":"' + n + '"');
    for (const needle of compiled.needles) if (line.indexOf(needle) >= 0) return matches(compiled, JSON.parse(line), time);
    return matches(compiled, EMPTY, time);
  }

  return { compile, matches, matchesLine, formatError, FilterError, tokenize };
})();
