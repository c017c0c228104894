// rescomp: compiles a resource manifest into a resource container.
//
//   rescomp [-g GENDIR] MANIFEST OUTPUT
//
// A manifest line is `TYPE NAME [CONVERTER] SOURCE`; `#` starts a comment; inline bytes may run
// over several lines. TYPE is one of the platform's type words (BITMAP, ICON, CURSOR, MENU,
// DIALOG, RCDATA, VERSION) or a tag kept as written ("TvPc"); NAME is a number or a word. SOURCE
// is a file relative to the manifest, or `{ hex bytes }`. With a CONVERTER and -g the build has
// already converted SOURCE into GENDIR (giftopic: GENDIR/<stem>.pic) and that file is taken
// instead; without -g SOURCE is converted here.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ms/mspic.h"
#include "platform/kernel/rescontainer.h"

namespace {

const char kUsage[] =
    "usage: rescomp [-g GENDIR] MANIFEST OUTPUT\n"
    "Compiles a resource manifest into a resource container. Sources with a converter (giftopic)\n"
    "are converted here, or taken already converted from GENDIR.\n";

struct TypeWord {
    const char* word;
    uint16_t number;
};

// The words stand for the platform's numbered types; an icon or cursor holds the whole ICO or CUR
// file as its group.
constexpr TypeWord kTypeWords[] = {
    {"CURSOR", 12}, {"BITMAP", 2},  {"ICON", 14},    {"MENU", 4},
    {"DIALOG", 5},  {"RCDATA", 10}, {"VERSION", 16},
};

struct Converter {
    const char* word;
    const char* extension; // of the file it leaves in GENDIR
};

constexpr Converter kConverters[] = {
    {"giftopic", ".pic"},
};

struct Context {
    std::string manifest;
    std::string baseDir;
    std::string genDir;
    int line = 0;
    bool failed = false;
};

void Fail(Context& cx, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", cx.manifest.c_str(), cx.line, why.c_str());
    cx.failed = true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->insert(out->end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The line without its comment: `#` outside a quoted text starts it.
std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

// Words, quoted texts (without their quotes) and the brace groups of inline bytes.
bool Tokenize(Context& cx, const std::string& text, std::vector<std::string>* tokens) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace((unsigned char)c)) {
            ++i;
        } else if (c == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                Fail(cx, "unterminated quoted text");
                return false;
            }
            tokens->push_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '{') {
            size_t end = text.find('}', i + 1);
            if (end == std::string::npos) {
                Fail(cx, "inline bytes without their closing brace");
                return false;
            }
            tokens->push_back(text.substr(i, end - i + 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < text.size() && !std::isspace((unsigned char)text[end]))
                ++end;
            tokens->push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit((unsigned char)c); });
}

// A name of digits only is a number, which must fit in 16 bits.
bool ParseNumber(const std::string& s, uint16_t* out) {
    if (!AllDigits(s)) return false;
    unsigned long v = 0;
    for (char c : s) {
        v = v * 10 + unsigned(c - '0');
        if (v > 0xFFFF) return false;
    }
    *out = uint16_t(v);
    return true;
}

bool ParseHexBytes(Context& cx, const std::string& group, std::vector<uint8_t>* out) {
    out->clear();
    std::string body = group.substr(1, group.size() - 2);
    size_t i = 0;
    while (i < body.size()) {
        if (std::isspace((unsigned char)body[i]) || body[i] == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= body.size() || !std::isxdigit((unsigned char)body[i]) ||
            !std::isxdigit((unsigned char)body[i + 1]) ||
            (i + 2 < body.size() && !std::isspace((unsigned char)body[i + 2]) &&
             body[i + 2] != ',')) {
            Fail(cx, "inline bytes must be two-digit hexadecimal numbers");
            return false;
        }
        out->push_back(uint8_t(std::strtoul(body.substr(i, 2).c_str(), nullptr, 16)));
        i += 2;
    }
    return true;
}

std::string Stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

void CompileLine(Context& cx, const std::vector<std::string>& t,
                 platform::ResContainerWriter* writer) {
    if (t.size() != 3 && t.size() != 4) {
        Fail(cx, "expected: TYPE NAME [CONVERTER] SOURCE");
        return;
    }
    platform::ResId type = platform::ResId::Text(t[0]);
    for (const TypeWord& w : kTypeWords)
        if (t[0] == w.word) type = platform::ResId::Number(w.number);
    if (type.isText && t[0].size() != 4) {
        Fail(cx, "a type tag has four characters: " + t[0]);
        return;
    }
    uint16_t number = 0;
    if (AllDigits(t[1]) && !ParseNumber(t[1], &number)) {
        Fail(cx, "a resource number is 0 to 65535: " + t[1]);
        return;
    }
    platform::ResId name =
        AllDigits(t[1]) ? platform::ResId::Number(number) : platform::ResId::Text(t[1]);
    const std::string& source = t.back();
    std::vector<uint8_t> bytes;
    if (t.size() == 4) {
        const Converter* conv = nullptr;
        for (const Converter& c : kConverters)
            if (t[2] == c.word) conv = &c;
        if (!conv) {
            Fail(cx, "unknown converter: " + t[2]);
            return;
        }
        if (cx.genDir.empty()) {
            std::string path = source.front() == '/' ? source : cx.baseDir + source;
            std::vector<uint8_t> gif;
            if (!ReadFile(path, &gif)) {
                Fail(cx, "cannot read " + path);
                return;
            }
            if (!GIFTOPICDATA(gif.data(), gif.size(), path.c_str(), bytes)) {
                Fail(cx, "cannot convert " + path + " with " + conv->word);
                return;
            }
        } else {
            std::string path = cx.genDir + "/" + Stem(source) + conv->extension;
            if (!ReadFile(path, &bytes)) {
                Fail(cx, "cannot read the converted file " + path);
                return;
            }
        }
    } else if (source.size() >= 2 && source.front() == '{') {
        if (!ParseHexBytes(cx, source, &bytes)) return;
    } else {
        std::string path = source.front() == '/' ? source : cx.baseDir + source;
        if (!ReadFile(path, &bytes)) {
            Fail(cx, "cannot read " + path);
            return;
        }
    }
    if (!writer->Add(type, name, bytes.data(), bytes.size()))
        Fail(cx, "resource " + t[0] + " " + t[1] + " is given twice or cannot be named so");
}

} // namespace

int main(int argc, char** argv) {
    Context cx;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-g") == 0 && i + 1 < argc)
            cx.genDir = argv[++i];
        else
            args.push_back(argv[i]);
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    cx.manifest = args[0];
    size_t slash = cx.manifest.find_last_of('/');
    cx.baseDir = slash == std::string::npos ? "" : cx.manifest.substr(0, slash + 1);

    std::vector<uint8_t> text;
    if (!ReadFile(cx.manifest, &text)) {
        std::fprintf(stderr, "rescomp: cannot read %s\n", cx.manifest.c_str());
        return 1;
    }
    platform::ResContainerWriter writer;
    std::string all(text.begin(), text.end());
    size_t start = 0;
    // An entry is one line, or more while inline bytes are open; comments end at the line's end.
    std::string entry;
    int entryLine = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = StripComment(all.substr(start, end - start));
        start = end + 1;
        if (entry.empty()) entryLine = cx.line + 1;
        ++cx.line;
        entry += line + "\n";
        if (std::count(entry.begin(), entry.end(), '{') >
                std::count(entry.begin(), entry.end(), '}') &&
            start < all.size())
            continue;
        std::vector<std::string> tokens;
        int here = cx.line;
        cx.line = entryLine;
        if (Tokenize(cx, entry, &tokens) && !tokens.empty()) CompileLine(cx, tokens, &writer);
        cx.line = here;
        entry.clear();
    }
    if (cx.failed) return 1;

    std::vector<uint8_t> out = writer.Finish();
    std::string tmp = args[1] + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), args[1].c_str()) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "rescomp: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}
