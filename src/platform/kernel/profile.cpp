// Profile files ("tavrel.ini"): sections and keys compared without regard to case, defaults for
// what is missing, values truncated to the caller's buffer. Any file content is accepted: lines may
// be as long as they like, end in CRLF or not end at all, and hold bytes of any value.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace {

// The platform kept profile files far smaller; reading no further bounds the work on a stray file.
constexpr long kMaxProfileBytes = 4L << 20;

struct Entry {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v';
}

// A NUL byte ends a name or value, as it would in the text the caller receives.
std::string Trim(const char* b, const char* e) {
    if (const void* nul = memchr(b, 0, size_t(e - b))) e = static_cast<const char*>(nul);
    while (b < e && IsSpace(*b))
        ++b;
    while (e > b && IsSpace(e[-1]))
        --e;
    return std::string(b, size_t(e - b));
}

bool SameName(const std::string& a, const char* b) {
    return platform::EqualNoCase(a, b);
}

// A file name without a directory lives in the Windows directory.
std::string ProfileHostPath(const char* file) {
    if (!file || !*file) return std::string();
    if (!strpbrk(file, "\\/:")) {
        std::string dir = platform::WindowsDir();
        std::string found = platform::FindInDirNoCase(dir, file);
        return dir + "/" + (found.empty() ? std::string(file) : found);
    }
    std::string host;
    return platform::HostPathOf(file, &host) ? host : std::string();
}

std::vector<Section> ReadProfile(const char* file) {
    std::vector<Section> sections;
    std::string path = ProfileHostPath(file);
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return sections;
    std::string text;
    char buf[8192];
    size_t n;
    while (text.size() < size_t(kMaxProfileBytes) && (n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);

    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        const char* b = p;
        p = eol < end ? eol + 1 : end;
        while (b < eol && IsSpace(*b))
            ++b;
        if (b == eol || *b == ';') continue;
        if (*b == '[') {
            const char* close = static_cast<const char*>(memchr(b, ']', size_t(eol - b)));
            sections.push_back({Trim(b + 1, close ? close : eol), {}});
            continue;
        }
        const char* eq = static_cast<const char*>(memchr(b, '=', size_t(eol - b)));
        if (!eq || sections.empty()) continue;
        sections.back().entries.push_back({Trim(b, eq), Trim(eq + 1, eol)});
    }
    return sections;
}

// Copies `text` into the caller's buffer, truncated so that the NUL stays inside it; answers the
// characters stored without the NUL.
int CopyOut(const std::string& text, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    size_t n = text.size() < size_t(size - 1) ? text.size() : size_t(size - 1);
    memcpy(buf, text.data(), n);
    buf[n] = 0;
    return int(n);
}

// A list of names, each ended by NUL and the list by another; a list that does not fit is cut
// after the last name that does, and answers size - 2 as the platform did.
int CopyList(const std::vector<std::string>& names, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    if (size == 1) {
        buf[0] = 0;
        return 0;
    }
    size_t used = 0;
    size_t room = size_t(size) - 1; // the final NUL
    for (const std::string& name : names) {
        if (used + name.size() + 1 > room) {
            size_t n = room - used;
            if (n > 0) {
                memcpy(buf + used, name.data(), n - 1);
                buf[used + n - 1] = 0;
            }
            buf[size - 1] = 0;
            return size - 2;
        }
        memcpy(buf + used, name.data(), name.size());
        used += name.size();
        buf[used++] = 0;
    }
    buf[used] = 0;
    if (used == 0 && size > 1) buf[1] = 0;
    return int(used);
}

// The value of `key` in `section`, its enclosing quotes taken off.
bool FindValue(const std::vector<Section>& sections, const char* section, const char* key,
               std::string* value) {
    for (const Section& s : sections) {
        if (!SameName(s.name, section)) continue;
        for (const Entry& e : s.entries) {
            if (!SameName(e.key, key)) continue;
            *value = e.value;
            size_t n = value->size();
            if (n >= 2 && ((*value)[0] == '"' || (*value)[0] == '\'') &&
                (*value)[n - 1] == (*value)[0])
                *value = value->substr(1, n - 2);
            return true;
        }
        return false; // the first section of that name is the one read
    }
    return false;
}

} // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size,
                            LPCSTR file) {
    std::vector<Section> sections = ReadProfile(file);
    if (!section || !key) {
        std::vector<std::string> names;
        for (const Section& s : sections) {
            if (!section) {
                names.push_back(s.name);
            } else if (SameName(s.name, section)) {
                for (const Entry& e : s.entries)
                    names.push_back(e.key);
                break;
            }
        }
        return CopyList(names, buf, size);
    }
    std::string value;
    if (FindValue(sections, section, key, &value)) return CopyOut(value, buf, size);
    std::string fallback = def ? def : "";
    while (!fallback.empty() && IsSpace(fallback.back()))
        fallback.pop_back();
    return CopyOut(fallback, buf, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    std::string value;
    if (!section || !key || !FindValue(ReadProfile(file), section, key, &value)) return UINT(def);
    const char* p = value.c_str();
    bool negative = *p == '-';
    if (negative) ++p;
    long v = 0;
    while (*p >= '0' && *p <= '9' && v < 0x7FFFFFFF / 10)
        v = v * 10 + (*p++ - '0');
    return UINT(negative ? -v : v);
}

