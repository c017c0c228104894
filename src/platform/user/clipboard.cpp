// The clipboard: text only, kept in the host's clipboard through the display, so that what the
// program copies can be pasted elsewhere on the desktop and the other way round.
#include <cstring>
#include <string>

#include "platform/display/display.h"
#include "platform/kernel/kernel.h"
#include "platform/user/ctlshare.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Text passes between the program's single-byte strings and the display's UTF-8 clipboard.
// SetClipboardData and GetClipboardData convert on the way and remember one global memory block in
// a shared record, freeing the block remembered before it. Both work only between OpenClipboard
// and CloseClipboard, which set and clear a flag in that record. ClipboardText and
// SetClipboardText wrap the whole sequence for callers that hold a std::string.
struct Clipboard {
    bool open = false;
    HWND owner = 0;
    HGLOBAL data = 0; // the text last handed out
};

Clipboard& Board() {
    static Clipboard c;
    return c;
}

void DropData() {
    Clipboard& c = Board();
    if (c.data) GlobalFree(c.data);
    c.data = 0;
}

} // namespace

// Decodes up to the first NUL. C3 A9 gives one extra byte, so code starts as 3 and becomes (3 <<
// 6) | 0x29 = 0xE9. A valid character above 0xFF turns into a single '?'.
std::string FromHostText(const std::string& utf8) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n && p[i]) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out += char(c);
            i++;
            continue;
        }
        // Lead bytes of 2, 3 and 4 byte sequences; overlong and stray bytes count as broken.
        const int extra = c >= 0xC2 && c < 0xE0   ? 1
                          : c >= 0xE0 && c < 0xF0 ? 2
                          : c >= 0xF0 && c < 0xF5 ? 3
                                                  : 0;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three extra bytes.
        unsigned code = c & (0x3F >> extra);
        int k = 1;
        for (; extra && k <= extra && i + size_t(k) < n && (p[i + size_t(k)] & 0xC0) == 0x80; k++)
            code = (code << 6) | (p[i + size_t(k)] & 0x3F);
        // k passes extra only if every continuation byte was there. Otherwise just one byte is
        // skipped, so decoding resumes at the very next one.
        if (!extra || k <= extra) {
            out += '?';
            i++;
            continue;
        }
        out += code <= 0xFF ? char(code) : '?';
        i += size_t(extra) + 1;
    }
    return out;
}

// The reverse of FromHostText: two bytes are enough for any value up to 0xFF, so 0xE9 becomes C3
// A9.
std::string ToHostText(const std::string& text) {
    std::string out;
    for (char ch : text) {
        unsigned c = static_cast<unsigned char>(ch);
        if (c == 0) break;
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ClipboardText(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            // Copied out while the block is locked, since the next GetClipboardData frees it. The
            // block's size bounds the search for the terminator.
            text.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

bool SetClipboardText(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    bool ok = false;
    if (char* p = h ? static_cast<char*>(GlobalLock(h)) : nullptr) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(h);
        ok = SetClipboardData(CF_TEXT, h) != 0;
    }
    CloseClipboard();
    return ok;
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = Board();
    if (c.open) return FALSE;
    c.open = true;
    c.owner = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = Board();
    if (!c.open) return FALSE;
    c.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = Board();
    if (!c.open) return FALSE;
    DropData();
    platform::CurrentDisplay().SetClipboardText(std::string());
    return TRUE;
}

// On success the clipboard keeps the block and frees it later, so the caller must not free it.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = Board();
    if (!c.open || format != CF_TEXT || !data) return 0;
    const char* p = static_cast<const char*>(GlobalLock(data));
    if (!p) return 0;
    std::string text(p, strnlen(p, GlobalSize(data)));
    GlobalUnlock(data);
    platform::CurrentDisplay().SetClipboardText(ToHostText(text));
    DropData();
    c.data = data;
    return data;
}

// Builds a new block from the host's text on each call, which ends the life of the handle returned
// before. Empty text still gives a block, holding just the terminator.
HANDLE GetClipboardData(UINT format) {
    Clipboard& c = Board();
    if (!c.open || format != CF_TEXT) return 0;
    std::string text = FromHostText(platform::CurrentDisplay().GetClipboardText());
    DropData();
    c.data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    if (char* p = c.data ? static_cast<char*>(GlobalLock(c.data)) : nullptr) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(c.data);
    }
    return c.data;
}

