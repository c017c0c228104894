// The open and save dialogs on the headless display, answered by keys given while they wait:
// names typed and picked from the list, folders, drives, types, the flags' questions and
// refusals, and names the platform cannot take.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "../kernel/tempdir.h"
#include "../user/wmtest.h"
#include "platform/commdlg/commdlg.h"

namespace {

// A key, or text typed character by character, given one step at a time whenever the dialog
// waits; the messages shown on the way are noted.
struct Step {
    std::string text; // typed when not empty
    UINT vk = 0;
    UINT modifier = 0;
};

std::vector<Step> gSteps;
size_t gNext = 0;
std::vector<std::string> gSaid;
std::vector<std::string> gNames; // the name field each time the dialog waited

bool Give(void*) {
    if (HWND box = FindWindow(MESSAGEBOX_CLASS, nullptr)) {
        char buf[512] = "";
        GetWindowText(GetDlgItem(box, 0xFFFF), buf, sizeof buf);
        if (gSaid.empty() || gSaid.back() != buf) gSaid.push_back(buf);
    } else if (HWND dlg = FindWindow(FILEDIALOG_CLASS, nullptr)) {
        char buf[512] = "";
        GetWindowText(GetDlgItem(dlg, 0x480), buf, sizeof buf);
        gNames.push_back(buf);
    }
    if (gNext >= gSteps.size()) return false;
    const Step& s = gSteps[gNext++];
    auto key = [](UINT vk, UINT mod) {
        if (mod) platform::HostKey(mod, true);
        platform::HostKey(vk, true);
        platform::HostKey(vk, false);
        if (mod) platform::HostKey(mod, false);
    };
    for (char c : s.text) {
        if (c >= 'a' && c <= 'z')
            key(UINT(c - 32), 0);
        else if (c >= 'A' && c <= 'Z')
            key(UINT(c), VK_SHIFT);
        else if (c == '.')
            key(VK_OEM_PERIOD, 0);
        else if (c == '\\')
            key(VK_OEM_5, 0);
        else if (c == ':')
            key(VK_OEM_1, VK_SHIFT);
        else if (c == '*')
            key(VK_MULTIPLY, 0);
        else if (c == '|')
            key(VK_OEM_5, VK_SHIFT);
        else if (c == ' ')
            key(VK_SPACE, 0);
        else
            key(UINT(c), 0);
    }
    if (s.vk) key(s.vk, s.modifier);
    return true;
}

Step Type(const std::string& t) {
    return Step{t, 0, 0};
}
Step Key(UINT vk, UINT mod = 0) {
    return Step{"", vk, mod};
}

class FileDialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        mkdir((dir / "Docs").c_str(), 0755);
        mkdir((dir / "Docs/Old").c_str(), 0755);
        dir.Write("Docs/Letter.TXT", "dear");
        dir.Write("Docs/notes.txt", "n");
        dir.Write("Docs/picture.gif", "GIF");
        setenv("ZOMRA_DRIVES", ("E=" + dir.path()).c_str(), 1);
        gSaid.clear();
        gNames.clear();
    }
    void TearDown() override {
        unsetenv("ZOMRA_DRIVES");
        WindowTest::TearDown();
    }
    BOOL Ask(bool save, std::vector<Step> steps, DWORD flags, const char* initial = "E:\\Docs",
             const char* defExt = nullptr) {
        gSteps = std::move(steps);
        gNext = 0;
        std::memset(name, 0, sizeof name);
        ofn = OPENFILENAME{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = name;
        ofn.nMaxFile = sizeof name;
        ofn.lpstrInitialDir = initial;
        ofn.lpstrDefExt = defExt;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.Flags = flags;
        platform::SetIdleHook(Give, nullptr);
        BOOL r = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
        platform::SetIdleHook(nullptr, nullptr);
        return r;
    }

    TempDir dir;
    char name[256];
    char title[64];
    OPENFILENAME ofn;
};

const DWORD kOpen = 0x180E, kSave = 0x080E;

TEST_F(FileDialogTest, OpensANameTypedOrPickedInThePlatformsForm) {
    // Typed without regard to case: the host's own spelling comes back.
    EXPECT_TRUE(Ask(false, {Type("letter.txt"), Key(VK_RETURN)}, kOpen));
    EXPECT_STREQ(name, "E:\\Docs\\Letter.TXT");
    EXPECT_STREQ(title, "Letter.TXT");
    EXPECT_EQ(ofn.nFileOffset, 8);
    EXPECT_EQ(ofn.nFileExtension, 15);
    // Picked in the list: Tab to it, Down to its second entry (the type shows .txt files only).
    EXPECT_TRUE(Ask(false, {Key(VK_TAB), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)}, kOpen));
    EXPECT_STREQ(name, "E:\\Docs\\notes.txt");
    EXPECT_EQ(gNames.front(), "*.txt");
}

TEST_F(FileDialogTest, FoldersDrivesAndPatterns) {
    // Into a folder by name, up again by "..", and a file given with a whole path.
    EXPECT_TRUE(Ask(false,
                    {Type("old"), Key(VK_RETURN), Type(".."), Key(VK_RETURN),
                     Type("e:\\docs\\picture.gif"), Key(VK_RETURN)},
                    kOpen));
    EXPECT_STREQ(name, "E:\\Docs\\picture.gif");
    // A pattern typed becomes the list's filter.
    EXPECT_TRUE(Ask(
        false, {Type("*.gif"), Key(VK_RETURN), Key(VK_TAB), Key(VK_DOWN), Key(VK_RETURN)}, kOpen));
    EXPECT_STREQ(name, "E:\\Docs\\picture.gif");
    // A folder that is not there starts the dialog at its drive's root.
    EXPECT_TRUE(Ask(false, {Type("docs\\notes.txt"), Key(VK_RETURN)}, kOpen, "E:\\Nowhere"));
    EXPECT_STREQ(name, "E:\\Docs\\notes.txt");
}

TEST_F(FileDialogTest, FlagsRefuseAndAsk) {
    // A file that must exist and does not: said, and the dialog stays for another name.
    EXPECT_TRUE(Ask(
        false,
        {Type("missing.txt"), Key(VK_RETURN), Key(VK_RETURN), Type("notes.txt"), Key(VK_RETURN)},
        kOpen));
    ASSERT_EQ(gSaid.size(), 1u);
    EXPECT_NE(gSaid[0].find("File not found"), std::string::npos);
    EXPECT_STREQ(name, "E:\\Docs\\notes.txt");
    // Saving over a file asks; No keeps the dialog, Yes takes the name.
    gSaid.clear();
    EXPECT_TRUE(Ask(true,
                    {Type("notes.txt"), Key(VK_RETURN), Key(VK_TAB), Key(VK_RETURN),
                     Type("notes.txt"), Key(VK_RETURN), Key(VK_RETURN)},
                    kSave));
    ASSERT_EQ(gSaid.size(), 1u);
    EXPECT_NE(gSaid[0].find("already exists"), std::string::npos);
    EXPECT_STREQ(name, "E:\\Docs\\notes.txt");
    // A new name gets the default extension; a missing folder is refused.
    gSaid.clear();
    EXPECT_TRUE(Ask(
        true, {Type("nofolder\\x"), Key(VK_RETURN), Key(VK_RETURN), Type("report"), Key(VK_RETURN)},
        kSave, "E:\\Docs", "doc"));
    ASSERT_EQ(gSaid.size(), 1u);
    EXPECT_NE(gSaid[0].find("Path does not exist"), std::string::npos);
    EXPECT_STREQ(name, "E:\\Docs\\report.doc");
}

TEST_F(FileDialogTest, BadNamesEscapeAndNoDrives) {
    const std::string tooLong(300, 'a');
    EXPECT_FALSE(Ask(true,
                     {Type("a|b"), Key(VK_RETURN), Key(VK_RETURN), Type(tooLong), Key(VK_RETURN),
                      Key(VK_RETURN), Key(VK_ESCAPE)},
                     kSave));
    ASSERT_EQ(gSaid.size(), 2u);
    EXPECT_NE(gSaid[0].find("not valid"), std::string::npos);
    EXPECT_NE(gSaid[1].find("too long"), std::string::npos);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A buffer too small for the name: the size it needs, and the error.
    gSteps = {Type("letter.txt"), Key(VK_RETURN)};
    gNext = 0;
    char small[8] = "";
    OPENFILENAME o{};
    o.lpstrFile = small;
    o.nMaxFile = sizeof small;
    o.lpstrInitialDir = "E:\\Docs";
    o.Flags = kOpen;
    platform::SetIdleHook(Give, nullptr);
    EXPECT_FALSE(GetOpenFileName(&o));
    platform::SetIdleHook(nullptr, nullptr);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    WORD need;
    memcpy(&need, small, sizeof need);
    EXPECT_EQ(need, 19);
    // Without any drive there is nothing to show.
    setenv("ZOMRA_DRIVES", "", 1);
    setenv("WINEPREFIX", dir.path().c_str(), 1);
    EXPECT_FALSE(Ask(false, {}, kOpen));
    unsetenv("WINEPREFIX");
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

} // namespace
