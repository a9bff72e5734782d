"""Shared by the generators of the assigned-numbers tables."""


def c_string(data):
    """A C string literal of the bytes; non-ASCII bytes as \\xNN, each closing its literal."""
    s = '"'
    for i, v in enumerate(data):
        if v in (0x22, 0x5C):
            s += "\\" + chr(v)
        elif 0x20 <= v < 0x7F:
            s += chr(v)
        else:
            s += "\\x%02X" % v
            if i + 1 < len(data):
                s += '" "'
    return s + '"'
