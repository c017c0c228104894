// Reading session scripts: one command per line, `#` starts a comment, window titles in double
// quotes.
#include "platform/automation/script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

#include "platform/user/user.h"

namespace platform {

namespace {

struct KeyName {
    const char* name;
    UINT vk;
};

// ScriptKeyCode searches these names last and ignores case. A one-character letter or digit, or a
// name from F1 to F12, would be answered before the search gets here.
const KeyName kKeyNames[] = {
    {"RETURN", VK_RETURN},   {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},       {"SPACE", VK_SPACE},
    {"BACK", VK_BACK},       {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},     {"HOME", VK_HOME},     {"END", VK_END},       {"PGUP", VK_PRIOR},
    {"PGDN", VK_NEXT},       {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE}, {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL}, {"ALT", VK_MENU},
};

struct OpName {
    const char* name;
    ScriptOp op;
};

// The names are matched exactly, case included, and also appear in the usage messages. A new
// command needs a row here and a case in ParseLine.
const OpName kOps[] = {
    {"wait", ScriptOp::Wait},
    {"idle", ScriptOp::Idle},
    {"move", ScriptOp::Move},
    {"press", ScriptOp::Press},
    {"release", ScriptOp::Release},
    {"click", ScriptOp::Click},
    {"rclick", ScriptOp::RClick},
    {"dblclick", ScriptOp::DblClick},
    {"key", ScriptOp::Key},
    {"down", ScriptOp::Down},
    {"up", ScriptOp::Up},
    {"type", ScriptOp::Type},
    {"minimize", ScriptOp::Minimize},
    {"restore", ScriptOp::Restore},
    {"close", ScriptOp::Close},
    {"shot", ScriptOp::Shot},
    {"dump", ScriptOp::Dump},
};

// `quoted` lets ParseLine tell a window title from a bare word: "10" in quotes is not accepted as
// a number.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted strings, dropping a comment. False for an unclosed quote.
bool Tokenize(const std::string& line, std::vector<Token>* tokens, std::string* rest) {
    size_t i = 0;
    bool first = true;
    while (i < line.size()) {
        char c = line[i];
        if (isspace(static_cast<unsigned char>(c))) {
            i++;
            continue;
        }
        if (c == '#') break;
        // `rest` is the raw line from the second token on, with its spacing, quotes and any
        // comment. ParseTypedText needs it because the tokens lose the spaces between words: for
        // `type a  b`, it is `a  b` with both spaces.
        if (!first && rest->empty()) *rest = line.substr(i);
        Token t;
        if (c == '"') {
            // Everything up to the next quote belongs to the token, # and spaces included. There
            // is no escape, so a title cannot contain a double quote.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            t.text = line.substr(i + 1, end - i - 1);
            t.quoted = true;
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '#')
                end++;
            t.text = line.substr(i, end - i);
            i = end;
        }
        tokens->push_back(t);
        first = false;
    }
    return true;
}

// Accepts a decimal number only if it takes up the whole string and lies within min and max, both
// included. On failure `out` is left untouched.
bool ParseInt(const std::string& s, long min, long max, long* out) {
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    long v = strtol(s.c_str(), &end, 10);
    if (*end || errno || v < min || v > max) return false;
    *out = v;
    return true;
}

// Splits at each plus sign and keeps the keys in the order written: CONTROL+A gives VK_CONTROL,
// then A. An empty part, as in `A+`, has no key code and is reported as unknown.
bool ParseKeys(const std::string& combo, std::vector<UINT>* keys, std::string* error) {
    size_t start = 0;
    for (;;) {
        size_t plus = combo.find('+', start);
        std::string name = combo.substr(start, plus == std::string::npos ? plus : plus - start);
        UINT vk = ScriptKeyCode(name);
        if (!vk) {
            *error = "unknown key \"" + name + "\"";
            return false;
        }
        keys->push_back(vk);
        if (plus == std::string::npos) return true;
        start = plus + 1;
    }
}

// The rest of a `type` line: its text as written, or the inside of one quoted string.
bool ParseTypedText(std::string text, std::vector<UINT>* keys, std::string* error) {
    // The text must not be empty, which ParseLine ensures by asking for at least one argument.
    // This first search serves the unquoted form.
    size_t hash = text.find('#');
    if (text[0] == '"') {
        size_t end = text.find('"', 1);
        if (end == std::string::npos) {
            *error = "unclosed quote";
            return false;
        }
        // A # inside the quotes belongs to the text, so the comment is looked for after the
        // closing quote. In `"ab" # x`, `end` is 3 and `hash` is 5, which leaves one blank between
        // them to check.
        hash = text.find('#', end);
        std::string after = text.substr(end + 1, hash == std::string::npos ? hash : hash - end - 1);
        if (after.find_first_not_of(" \t\r") != std::string::npos) {
            *error = "unexpected text after the quoted text";
            return false;
        }
        text = text.substr(1, end - 1);
    } else {
        text = text.substr(0, hash);
        // Drops the blanks before a comment and the carriage return of a CRLF line; spaces between
        // words stay and are typed.
        text.erase(text.find_last_not_of(" \t\r") + 1);
    }
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // The virtual-key codes of letters and digits are their ASCII codes, with letters in upper
        // case, so `a` and `A` give the same key. The 0x80 limit keeps out bytes that a locale may
        // count as letters.
        if (isalpha(u) && u < 0x80)
            keys->push_back(UINT(toupper(u)));
        else if (isdigit(u))
            keys->push_back(UINT(u));
        else if (c == ' ')
            keys->push_back(VK_SPACE);
        else {
            *error = std::string("cannot type \"") + c + "\" (letters, digits and spaces only)";
            return false;
        }
    }
    return true;
}

// Turns one line into a command. A blank or comment line succeeds with `empty` set and leaves the
// command unfilled, so the caller must check `empty` before storing it.
bool ParseLine(const std::string& line, ScriptCommand* cmd, bool* empty, std::string* error) {
    std::vector<Token> tok;
    std::string rest;
    if (!Tokenize(line, &tok, &rest)) {
        *error = "unclosed quote";
        return false;
    }
    *empty = tok.empty();
    if (tok.empty()) return true;
    const OpName* op = nullptr;
    for (const OpName& o : kOps)
        if (!tok[0].quoted && tok[0].text == o.name) op = &o;
    if (!op) {
        *error = "unknown command \"" + tok[0].text + "\"";
        return false;
    }
    cmd->op = op->op;
    size_t args = tok.size() - 1;
    // Returns false in every case, so a branch can set the message and fail in one return
    // statement.
    auto wrongArgs = [&](const char* usage) {
        *error = std::string("usage: ") + op->name + usage;
        return false;
    };
    switch (cmd->op) {
    case ScriptOp::Wait: {
        long n;
        // The count is tested first, so tok[1] is read only if it exists. The usage text repeats
        // kMaxWaitTicks as a number, so the two must change together.
        if (args != 1 || tok[1].quoted || !ParseInt(tok[1].text, 0, kMaxWaitTicks, &n))
            return wrongArgs(" N (ticks, 0 to 5184000)");
        cmd->ticks = uint32_t(n);
        return true;
    }
    case ScriptOp::Idle:
        return args == 0 || wrongArgs("");
    case ScriptOp::Move:
    case ScriptOp::Press:
    case ScriptOp::Release:
    case ScriptOp::Click:
    case ScriptOp::RClick:
    case ScriptOp::DblClick: {
        long x, y;
        // A third argument must be quoted, so a stray number is not taken for a title. Without
        // one, `hasWindow` stays false.
        if (args < 2 || args > 3 || tok[1].quoted || tok[2].quoted ||
            !ParseInt(tok[1].text, -32768, 32767, &x) ||
            !ParseInt(tok[2].text, -32768, 32767, &y) || (args == 3 && !tok[3].quoted))
            return wrongArgs(" X Y [\"WINDOW\"]");
        cmd->x = int(x);
        cmd->y = int(y);
        if (args == 3) {
            cmd->hasWindow = true;
            cmd->window = tok[3].text;
        }
        return true;
    }
    case ScriptOp::Key:
    case ScriptOp::Down:
    case ScriptOp::Up:
        // The combination must be a single word: `CONTROL + A` makes three arguments and gets the
        // usage message.
        if (args != 1 || tok[1].quoted) return wrongArgs(" KEY (for example RETURN, A, CONTROL+A)");
        return ParseKeys(tok[1].text, &cmd->keys, error);
    case ScriptOp::Type:
        if (args == 0) return wrongArgs(" TEXT");
        return ParseTypedText(rest, &cmd->keys, error);
    case ScriptOp::Minimize:
    case ScriptOp::Restore:
    case ScriptOp::Close:
        if (args != 1 || !tok[1].quoted) return wrongArgs(" \"WINDOW\"");
        cmd->hasWindow = true;
        cmd->window = tok[1].text;
        return true;
    case ScriptOp::Shot:
        // The title must be quoted, while the file name may be, which allows one with spaces.
        if (args != 2 || !tok[1].quoted || tok[2].text.empty())
            return wrongArgs(" \"WINDOW\" FILE");
        cmd->hasWindow = true;
        cmd->window = tok[1].text;
        cmd->file = tok[2].text;
        return true;
    case ScriptOp::Dump:
        if (args != 1 || tok[1].text.empty()) return wrongArgs(" FILE");
        cmd->file = tok[1].text;
        return true;
    }
    return false;
}

} // namespace

UINT ScriptKeyCode(const std::string& name) {
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (isalpha(c) && c < 0x80) return UINT(toupper(c));
        if (isdigit(c)) return UINT(c);
    }
    // Two or three characters cover F1 to F12. The digit test is needed because strtol also takes
    // a sign, so `F+5` would otherwise pass as F5. F4 gives VK_F1 + 3.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        long n;
        if (ParseInt(name.substr(1), 1, 12, &n) && isdigit(static_cast<unsigned char>(name[1])))
            return UINT(VK_F1 + n - 1);
    }
    for (const KeyName& k : kKeyNames)
        if (strcasecmp(k.name, name.c_str()) == 0) return k.vk;
    return 0;
}

// Stops at the first bad line; `out` then still holds the commands before it, so its contents
// count only when the result is true.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* out, std::string* error) {
    out->clear();
    size_t pos = 0;
    for (int lineNo = 1; pos <= text.size(); lineNo++) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? nl : nl - pos);
        // Moving past the end stops the loop after the last line, whether or not a newline ends
        // it. Blank and comment lines still advance `lineNo`, so the numbers match the script as
        // written.
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ScriptCommand cmd;
        cmd.line = lineNo;
        bool empty = false;
        std::string why;
        if (!ParseLine(line, &cmd, &empty, &why)) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        if (!empty) out->push_back(cmd);
    }
    return true;
}

} // namespace platform
