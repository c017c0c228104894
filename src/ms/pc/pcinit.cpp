// Start-up and shut-down of the machine layer on the platform: the window classes, the
// off-screen bitmap service loaded by name, the random seed and the edit heap.
#include "ms/msinit.h"
#include "ms/mswing.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ms/mssound.h"
#include "ms/mstask.h"
#include "ms/mswin.h"
#include "ms/pc/procaddress.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "zomra/zomraerr.h"

// Brings up what the rest of the layer depends on and takes it down again. MSINITSYSTEM registers
// the window classes, loads the WinG library, seeds the random numbers and allocates the edit
// heap; MSCLOSESYSTEM releases the windows, library, sound and heap. The WinG functions are
// reached through global pointers that start as null and are filled by name, so callers test a
// pointer before using it. The class registration needs GHCURINSTANCE and GHPREVINSTANCE to be set
// beforehand.
Handle GHCURINSTANCE = 0;
Handle GHPREVINSTANCE = 0;
Handle GHEDITBOXHEAP = 0;
Handle GWINGINSTANCE = 0;
WINGCREATEDCPROC WINGCREATEDC = nullptr;
WINGRECOMMENDDIBFORMATPROC WINGRECOMMENDDIBFORMAT = nullptr;
WINGCREATEBITMAPPROC WINGCREATEBITMAP = nullptr;
WINGGETDIBPOINTERPROC WINGGETDIBPOINTER = nullptr;
WINGGETDIBCOLORTABLEPROC WINGGETDIBCOLORTABLE = nullptr;
WINGSETDIBCOLORTABLEPROC WINGSETDIBCOLORTABLE = nullptr;
WINGCREATEHALFTONEPALETTEPROC WINGCREATEHALFTONEPALETTE = nullptr;
WINGCREATEHALFTONEBRUSHPROC WINGCREATEHALFTONEBRUSH = nullptr;
WINGBITBLTPROC WINGBITBLT = nullptr;
WINGSTRETCHBLTPROC WINGSTRETCHBLT = nullptr;

namespace {

// One row of the registration table. wndExtra is the number of bytes reserved in each window for
// SetWindowLong slots, so a new slot must fit within it.
struct ClassEntry {
    const char* name;
    UINT style;
    WNDPROC proc;
    int wndExtra;
    bool arrow;
};

// The five classes, in the order they are registered.
const ClassEntry kClasses[] = {
    {"MSWindowClass", CS_OWNDC | CS_DBLCLKS, MSWINDOWPROC, 20, false},
    {"MSMovieClass", CS_OWNDC | CS_DBLCLKS, MSMOVIEPROC, 20, false},
    {"MSControlClass", CS_PARENTDC | CS_DBLCLKS, MSCONTROLPROC, 16, true},
    {"MSMrTimerClass", 0, MSMRTIMERPROC, 4, false},
    {"MSMrThreadClass", 0, MSMRTHREADPROC, 4, false},
};

struct Unregistration {
    const char* name;
    const char* failure;
};

const Unregistration kUnregistrations[] = {
    {"MSAppWindow", "Error: Cannot unregister AppWindow class"},
    {"MSWindowClass", "Error: Cannot unregister window class"},
    {"MSControlClass", "Error: Cannot unregister control class"},
    {"MSMrTimerClass", "Error: Cannot unregister timer class"},
    {"MSMrThreadClass", "Error: Cannot unregister thread class"},
};

} // namespace

void INITCLASSES() {
    for (const ClassEntry& c : kClasses) {
        // Zeroed first, so the fields not set here, such as the icon, menu and background brush,
        // stay null.
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.wndExtra;
        wc.hInstance = GHCURINSTANCE;
        // A null class cursor means the system does not set a cursor shape for these windows; the
        // program has to do it.
        wc.hCursor = c.arrow ? LoadCursor(0, IDC_ARROW) : 0;
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
}

// A class that cannot be unregistered is logged and the loop goes on to the next.
void DISPOSECLASSES() {
    for (const Unregistration& u : kUnregistrations)
        if (!UnregisterClass(u.name, GHCURINSTANCE)) GUI.Log(u.failure);
}

void LOADWING() {
    HINSTANCE h = LoadLibrary("wing.dll");
    // Results below 32 are the loader's failure codes, not modules.
    GWINGINSTANCE = h >= 32 ? h : 0;
    if (!GWINGINSTANCE) {
        GUI.Log("Error: wing.dll could not be loaded");
        // Without it no port can be made: say where it was looked for, where a person sees it.
        std::string folders;
        // The separator is added only before the second and later folders, giving a list such as
        // "a, b".
        for (const std::string& dir : platform::SharedObjectFolders())
            folders += (folders.empty() ? "" : ", ") + dir;
        fprintf(stderr, "Error: wing.dll could not be loaded: wing.so is in none of %s\n",
                folders.c_str());
        // The entry pointers keep their null values, which is what makes MSINITGRAF refuse to
        // create ports.
        return;
    }
    LookUpEntry(GWINGINSTANCE, &WINGCREATEDC, "WinGCreateDC");
    LookUpEntry(GWINGINSTANCE, &WINGRECOMMENDDIBFORMAT, "WinGRecommendDIBFormat");
    LookUpEntry(GWINGINSTANCE, &WINGCREATEBITMAP, "WinGCreateBitmap");
    LookUpEntry(GWINGINSTANCE, &WINGGETDIBPOINTER, "WinGGetDIBPointer");
    LookUpEntry(GWINGINSTANCE, &WINGGETDIBCOLORTABLE, "WinGGetDIBColorTable");
    LookUpEntry(GWINGINSTANCE, &WINGSETDIBCOLORTABLE, "WinGSetDIBColorTable");
    LookUpEntry(GWINGINSTANCE, &WINGCREATEHALFTONEPALETTE, "WinGCreateHalftonePalette");
    LookUpEntry(GWINGINSTANCE, &WINGCREATEHALFTONEBRUSH, "WinGCreateHalftoneBrush");
    LookUpEntry(GWINGINSTANCE, &WINGBITBLT, "WinGBitBlt");
    LookUpEntry(GWINGINSTANCE, &WINGSTRETCHBLT, "WinGStretchBlt");
}

void FREEWING() {
    if (GWINGINSTANCE) FreeLibrary(GWINGINSTANCE);
}

void WINGINIT() {
    LOADWING();
}

void WINGDISPOSE() {
    FREEWING();
}

void MSSETMESSAGEQUEUE(Int size) {
    SetMessageQueue(size);
}

void MSINITSYSTEM() {
    // In 16-bit Windows, instances of a program share its window classes, so only the first one
    // registers them.
    if (GHPREVINSTANCE == 0) INITCLASSES();
    WINGINIT();
    // The seed keeps the low 16 bits of the time in seconds, so it runs from 0 to 65535 and
    // repeats after about 18 hours.
    srand(unsigned(time(nullptr)) & 0xFFFF);
    // The block is moveable, so the handle has to be locked to get an address.
    GHEDITBOXHEAP = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 20000);
}

void MSCLOSESYSTEM() {
    // Windows go first, while the WinG functions can still be called; once the library is freed,
    // the pointers into it are no longer valid.
    FREEOPENWINDOWS();
    WINGDISPOSE();
    MSSOUNDCLOSE();
    // GlobalFree returns null on success and the handle itself on failure, so the variable is
    // cleared only when the memory is really gone.
    if (GHEDITBOXHEAP) GHEDITBOXHEAP = GlobalFree(GHEDITBOXHEAP);
}
