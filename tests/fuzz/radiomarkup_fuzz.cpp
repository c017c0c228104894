// Fuzz target: the choice markup of radio sets (pieces split at '_', '!' and '^' marks, '~' hot
// keys) and the layout of the choices over an area of any size and any number of columns.
#include <cstdint>
#include <cstring>
#include <string>

#include "ms/msctrl.h"
#include "ms/msmem.h"
#include "zomra/control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const short cols = short(int8_t(data[0]));
    tagRECT area = {Int(int8_t(data[1])), Int(int8_t(data[2])), Int(data[3] * 4), Int(data[4] * 4)};
    // The markup as a C string: what follows the header up to the first NUL.
    std::string markup(reinterpret_cast<const char*>(data + 5), size - 5);
    markup = markup.c_str();

    SRadioSet set;
    set.curSel = 0;
    short n = -1;
    Handle h = Handle(MSINITRADIO(&n, &area, cols, &set, markup.c_str(), 1));
    if (!h) __builtin_trap();
    size_t underscores = 0;
    for (size_t i = 0; i < markup.size() && i < size_t(MAXRADIOSTRING); i++)
        underscores += markup[i] == '_';
    if (n != short(underscores + 1)) __builtin_trap();
    if (set.curSel < 0 || set.curSel >= n) __builtin_trap();
    const SRadioEntry* e = static_cast<const SRadioEntry*>(MSHLOCK(h));
    for (short i = 0; i < n; i++) {
        size_t len = strnlen(e[i].text, MAXRADIOTEXT);
        if (len >= size_t(MAXRADIOTEXT)) __builtin_trap();
        if (e[i].nHotKeyPos >= Int(len) || e[i].nHotKeyPos < -1) __builtin_trap();
        if (e[i].selNum != i || (e[i].enabled != 0 && e[i].enabled != 1)) __builtin_trap();
    }
    MSHUNLOCK(h);
    MSDISPOSERADIO(n, h);
    return 0;
}
