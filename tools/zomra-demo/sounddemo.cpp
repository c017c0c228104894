// The demo's sound button. The chime is made here, written once as a wave file beside the
// demo's other run-time files, and played with PLAYSND each time the button is pressed.
#include "sounddemo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "zomra/control.h"
#include "zomra/sound.h"

namespace {

SButton gSound;
void (*gReport)(const char*) = nullptr;
std::string gChime;

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Two bell-like notes, a fifth apart, fading out: 0.6 s of mono 16-bit sound at 22.05 kHz.
std::vector<uint8_t> Chime() {
    const uint32_t rate = 22050, n = rate * 6 / 10;
    std::vector<uint8_t> wav;
    for (char c : std::string("RIFF"))
        wav.push_back(uint8_t(c));
    Put32(wav, 36 + n * 2);
    for (char c : std::string("WAVEfmt "))
        wav.push_back(uint8_t(c));
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 1);
    Put32(wav, rate);
    Put32(wav, rate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    for (char c : std::string("data"))
        wav.push_back(uint8_t(c));
    Put32(wav, n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double second = t > 0.12 ? std::sin(2 * M_PI * 1320 * t) * std::exp(-(t - 0.12) * 7) : 0;
        double s = 0.45 * (std::sin(2 * M_PI * 880 * t) * std::exp(-t * 6) + second);
        Put16(wav, uint16_t(int16_t(std::lround(s * 32767))));
    }
    return wav;
}

// The chime's file: written once, with a temporary name first, so that a second copy of the
// demo never reads half a file.
const std::string& ChimeFile() {
    if (!gChime.empty()) return gChime;
    const char* dir = getenv("XDG_RUNTIME_DIR");
    std::string base = std::string(dir && *dir ? dir : "/tmp") + "/zomra-demo-chime.wav";
    std::string tmp = base + "." + std::to_string(getpid());
    std::vector<uint8_t> wav = Chime();
    FILE* f = fopen(tmp.c_str(), "wb");
    bool ok = f && fwrite(wav.data(), 1, wav.size(), f) == wav.size();
    if (f) ok = fclose(f) == 0 && ok;
    if (ok && rename(tmp.c_str(), base.c_str()) == 0)
        gChime = base;
    else
        remove(tmp.c_str());
    return gChime;
}

void SoundClicked(short) {
    const std::string& file = ChimeFile();
    if (file.empty()) {
        if (gReport) gReport("The chime could not be written.");
        return;
    }
    PLAYSND(const_cast<char*>(file.c_str()));
    if (gReport) gReport("Sound was clicked: a chime plays.");
}

} // namespace

void MakeSoundButton(GameWin& win, short id, const tagRECT& where, void (*report)(const char*)) {
    gReport = report;
    tagRECT r = where;
    gSound.Init(win, id, r, "~Sound");
    gSound.SetClick(SoundClicked);
}
