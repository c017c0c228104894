// The shared dialog fixture of the control and dialog tests.
#include "controltest.h"

#include "platform/kernel/clock.h"

namespace ctltest {

std::vector<std::string> gLog;
DialogWin* gDialog = nullptr;

// The window check happens during the callback, so gDialog must already point at the dialog; SetUp
// stores it before anything can be clicked.
void Note(const char* what, short id) {
    std::string entry = std::string(what) + " " + std::to_string(id);
    if (GPEVENTWIN != gDialog) entry += "@?";
    gLog.push_back(entry);
}

void OnClick(short id) {
    Note("click", id);
}

void OnRClick(short id) {
    Note("rclick", id);
}

std::vector<uint8_t> Shown(HWND h) {
    platform::WindowDrawTarget t;
    RECT client;
    // A failed lookup gives an empty vector, and the unset target is never read.
    if (!platform::GetWindowDrawTarget(h, true, &t) || !GetClientRect(h, &client)) return {};
    std::vector<uint8_t> pixels;
    // The client area is a window into a larger surface: with origin (40, 60) and pitch 640,
    // client pixel (2, 1) is byte 61 * 640 + 42 = 39082.
    for (int y = 0; y < client.bottom; y++)
        for (int x = 0; x < client.right; x++)
            pixels.push_back(t.surface->pixels[size_t(t.originY + y) * t.surface->pitch +
                                               size_t(t.originX + x)]);
    return pixels;
}

void DialogTest::SetUp() {
    platform::ClockReset(true);
    if (!GSYSFONT.Hdl()) GSYSFONT.InitType(FT_SYSTEM, 14);
    gLog.clear();
    dlg = std::make_unique<DialogWin>();
    dlg->Init("Dialog", SWS_DEFAULT, 40, 40, 300, 200, table);
    gDialog = dlg.get();
    dlg->Screen::Show();
    dlg->Focus();
    Pump();
}

void DialogTest::TearDown() {
    // The buttons were initialised against *dlg, so they go while it still exists.
    buttons.clear();
    dlg.reset();
    gDialog = nullptr;
    Pump();
}

void DialogTest::Move(int x, int y) {
    POINT at = wintest::SurfacePoint(Top(), x, y);
    platform::HostMouseMove(Top(), at.x, at.y);
}

// The returned reference survives later calls, because the vector moves only the unique_ptr and
// not the button.
SButton& DialogTest::AddButton(short id, tagRECT r, const char* caption) {
    buttons.push_back(std::make_unique<SButton>());
    SButton& b = *buttons.back();
    b.Init(*dlg, id, r, caption);
    b.SetClick(OnClick);
    return b;
}

} // namespace ctltest
