// The launcher module's globals, what the initialisation file says about the installation, the
// three programs the buttons start, the intro, the typed words and the hidden click sequence.
#include "launcher/lnchmain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/lnchwin.h"
#include "ms/mstask.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "zomra/eventwin.h"
#include "zomra/task.h"

// The module's objects live in this one file so that they are built in this order and torn
// down in the reverse one: the window goes before the sprites it draws.
Char FILEPATH[2][500];
Sprite KELMMOSAIC[11];
Sprite PEOPLE[11];
Sprite STONETILES[2];
Sprite SPECIALSTUFF[6];
tagRECT EEREGION[7];
LaunchWin GMAINWIN;
CTable GMAINCT;
Font RF;
Char GQUIT = 0;
Char SPECIALFX[20];

const char TavrelINIFile[] = "tavrel.ini";
const char TavrelINISection[] = "Locations";
const char TavrelINIDirEntry[] = "WhereAmI";
const char TavrelINICDEntry[] = "WhereIsCD";
const char TavrelINIMissing[] = "@@N@O@E@N@T@R@Y@@";

namespace {

// The command buffer the programs are started from, and the read-me path that is tested.
constexpr size_t kCommandSize = 512;
constexpr size_t kReadMePathSize = 128;

// Whether the last read of a location was longer than its buffer: the stored text then names
// some other directory, and nothing is started from it.
bool gLocationCut[2];

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool HasBlank(const std::string& s) {
    for (char c : s)
        if (IsBlank(c)) return true;
    return false;
}

// The program word of a command line: the platform's splitting takes it up to the first blank,
// or between quotes without escapes, so a name holding both a blank and a quote has no form.
bool QuoteProgram(const std::string& name, std::string* out) {
    if (!name.empty() && !HasBlank(name) && name[0] != '"') {
        *out = name;
        return true;
    }
    if (name.find('"') != std::string::npos) return false;
    *out = "\"" + name + "\"";
    return true;
}

// One argument as the run-time's splitting reads it back: quotes escaped, and backslashes
// doubled only where they precede a quote.
std::string QuoteArgument(const std::string& arg) {
    if (!arg.empty() && !HasBlank(arg) && arg.find('"') == std::string::npos) return arg;
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            out.append(slashes * 2 + 1, '\\');
        } else {
            out.append(slashes, '\\');
        }
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, '\\');
    out += '"';
    return out;
}

// Copies `text` into a buffer of `size` characters when it fits with its terminating zero.
bool Fits(const std::string& text, char* buf, size_t size) {
    if (text.size() >= size) return false;
    memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}

// The command of a button, false when it cannot be written into the buffer whole. The game is
// named by its full path, unless that has no form; then it is named in the current directory,
// which is the installation directory by the time it starts.
bool BuildCommand(int ID, char* command) {
    if (ID == ID_INSTALL) return Fits("INSTALL.EXE", command, kCommandSize);
    if (gLocationCut[TavrelDisk]) return false;
    std::string dir = FILEPATH[TavrelDisk];
    if (ID == ID_PLAY) {
        std::string program;
        if (!QuoteProgram(dir + "\\TAVREL.EXE", &program)) program = ".\\TAVREL.EXE";
        return Fits(program, command, kCommandSize);
    }
    return Fits("NOTEPAD.EXE " + QuoteArgument(dir + "\\README.TXT"), command, kCommandSize);
}

// Makes the installation directory current, then the drive its first character names; a
// character that names no drive leaves the drive as it is. False when the directory cannot be
// entered: the game must not start anywhere else.
bool EnterInstallDirectory() {
    const char* dir = FILEPATH[TavrelDisk];
    if (PlatformChDir(dir) != 0) return false;
    int first = static_cast<unsigned char>(dir[0]);
    int drive = first >= 'a' && first <= 'z' ? first - 'a' : first - 'A';
    if (drive >= 0 && drive < 26) PlatformChDrive(drive + 1);
    return true;
}

// The launcher window when the current event window is it and its port is there.
LaunchWin* EventLaunchWin() {
    if (GPEVENTWIN != static_cast<EventWin*>(&GMAINWIN) || GMAINWIN.Height() == 0) return nullptr;
    return &GMAINWIN;
}

// The version box's lines.
const int kVersionMajor = 1;
const int kVersionMinor = 0;
const int kRevision = 1;
const char kAuthorLine[] = "Tavrel Development Team";
const char kCopyrightLine[] = "Copyright (c) 1995 Tavrel Development Team";

void ShowVersionBox() {
    char text[255];
    snprintf(text, sizeof text, "Version %d.%d\n%s\n\nRev %d, August 8, 1995\n%s", kVersionMajor,
             kVersionMinor, kAuthorLine, kRevision, kCopyrightLine);
    MessageBox(0, text, "Tavrel Launcher", MB_OK | MB_ICONINFORMATION);
}

} // namespace

// ---- installation state and launching --------------------------------------------------------

Int LaunchWin::GetLocation(LocType Loc) {
    const char* key = Loc == TavrelDisk ? TavrelINIDirEntry : TavrelINICDEntry;
    // One character more than the buffer holds tells a value that had to be cut.
    char value[sizeof FILEPATH[0] + 1];
    int n = GetPrivateProfileString(TavrelINISection, key, TavrelINIMissing, value, sizeof value,
                                    TavrelINIFile);
    gLocationCut[Loc] = n >= int(sizeof FILEPATH[0]);
    if (gLocationCut[Loc]) n = int(sizeof FILEPATH[0]) - 1;
    memcpy(FILEPATH[Loc], value, size_t(n));
    FILEPATH[Loc][n] = 0;
    return Int(n);
}

Char TAVRELINSTALLED() {
    GMAINWIN.GetLocation(TavrelDisk);
    return strcmp(FILEPATH[TavrelDisk], TavrelINIMissing) != 0 ? 1 : 0;
}

Char READMEPRESENT() {
    GMAINWIN.GetLocation(TavrelDisk);
    char path[kReadMePathSize];
    if (gLocationCut[TavrelDisk] ||
        !Fits(std::string(FILEPATH[TavrelDisk]) + "\\README.TXT", path, sizeof path))
        return 0;
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return 0;
    _lclose(f);
    return 1;
}

Int LaunchWin::ButtonHandler(int ID) {
    if (GQUIT) return 0;
    if (ID == ID_EXIT) return IWANNAQUIT();
    if (ID != ID_INSTALL && ID != ID_PLAY && ID != ID_README) return 0;
    // A command that cannot be written whole starts nothing, and the launcher stays in view.
    char command[kCommandSize];
    if (!BuildCommand(ID, command)) return 0;
    Minimize();
    MSDOALLDRAWS();
    if (ID == ID_PLAY && !EnterInstallDirectory()) return 3; // the platform's "path not found"
    return Int(EXECUTEPROGRAM(command));
}

void BUTTONCLICK(short ID) {
    if (GQUIT) return;
    if (LaunchWin* win = EventLaunchWin()) win->ButtonHandler(ID);
}

void CHECKTAV() {
    if (GQUIT) return;
    if (TAVRELINSTALLED()) GMAINWIN.EnableButtons();
}

// ---- intro and hidden features ------------------------------------------------------------

void DOINTRO() {
    if (GQUIT) return;
    GMAINWIN.KelmLogo();
    MSWAITTICKS(80);
    GMAINWIN.FizzleIn();
    MSWAITTICKS(40);
    GMAINWIN.EnableButtons();
}

void DOITDUMMY(Int key) {
    if (GQUIT || !EventLaunchWin()) return;
    if (key == KEY_ENTER || key == KEY_CTRL || key == KEY_ALT) {
        SPECIALFX[0] = 0;
        return;
    }
    size_t n = strlen(SPECIALFX);
    if (n >= sizeof SPECIALFX - 1) {
        SPECIALFX[0] = 0;
        return;
    }
    SPECIALFX[n] = Char(key & 0xFF);
    SPECIALFX[n + 1] = 0;
    if (strcmp(SPECIALFX, "RUBATO") == 0) {
        GMAINWIN.ClearTavrel();
        GMAINWIN.FizzleIn();
        SPECIALFX[0] = 0;
    }
    if (strcmp(SPECIALFX, "KOZ") == 0) {
        GMAINWIN.ClearKelm();
        GMAINWIN.KelmLogo();
        SPECIALFX[0] = 0;
    }
    if (strcmp(SPECIALFX, "LANTERN") == 0 || strcmp(SPECIALFX, "GRIMY") == 0) {
        ShowVersionBox();
        SPECIALFX[0] = 0;
    }
}

Char POINTINRECT(tagRECT* rCheck, int x, int y) {
    return rCheck->left <= x && x <= rCheck->right && rCheck->top <= y && y <= rCheck->bottom ? 1
                                                                                              : 0;
}

void LaunchWin::CheckKelmClick(int x, int y) {
    // Armed by one click on the title picture, and armed for the rest of the run.
    static Char YouMayPass = 0;
    if (GQUIT) return;
    LaunchWin* win = EventLaunchWin();
    if (!win) return;
    if (!YouMayPass) {
        if (POINTINRECT(&EEREGION[6], x, y)) YouMayPass = 1;
        return;
    }
    win->DrawSpecial(x, y);
    win->ShowPort();
}

void LaunchWin::DrawSpecial(int mx, int my) {
    if (GQUIT) return;
    SETGLOBALSPRITESCALE(2, 1);
    int x0 = rButtons[0].left - 7;
    int y0 = rButtons[0].bottom;
    if (tLevel >= 0 && tLevel <= 3) {
        if (!POINTINRECT(&EEREGION[tLevel], mx, my)) return;
        SPECIALSTUFF[tLevel].Draw(*this, x0, y0);
        tLevel++;
    } else if (tLevel == 4) {
        if (!POINTINRECT(&EEREGION[4], mx, my)) return;
        SPECIALSTUFF[4].Draw(*this, rButtons[0].left + 45, rButtons[1].bottom + 5);
        tLevel = 5;
    } else if (tLevel == 5) {
        if (!POINTINRECT(&EEREGION[5], mx, my)) return;
        TellMe();
        tLevel = 0;
        SETGLOBALSPRITESCALE(2, 1);
        SPECIALSTUFF[5].Draw(*this, x0, y0);
        SPECIALSTUFF[5].Draw(*this, rButtons[1].left, rButtons[1].bottom + 1);
    }
}
