// Fuzz target: the resource container reader; every entry it accepts is read whole.
#include <cstdint>
#include <string>

#include "platform/kernel/rescontainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ResContainer c;
    std::string error;
    if (!c.Parse(data, size, &error)) return 0;
    volatile uint32_t sum = 0;
    for (const platform::ResEntry& e : c.Entries()) {
        for (uint32_t i = 0; i < e.size; ++i)
            sum = sum + e.data[i];
        for (char ch : e.type.text)
            sum = sum + uint8_t(ch);
        for (char ch : e.name.text)
            sum = sum + uint8_t(ch);
        if (!c.Find(e.type, e.name)) __builtin_trap(); // an accepted entry must be found again
    }
    return 0;
}
