// The open and save dialogs, made of the built-in controls: the file name field, the list of the
// folder's files of the chosen type, the list of folders, the type and drive combo boxes, OK and
// Cancel. Host folders are seen through the drive letters; names come back as "C:\DIR\NAME.EXT".
//
// Implemented: OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT, lpstrDefExt,
//   lpstrInitialDir, nFilterIndex, lpstrFileTitle, nFileOffset, nFileExtension; OFN_HIDEREADONLY
//   and OFN_NOCHANGEDIR hold always (there is no read-only box, and the current directory is
//   never changed). Tab and Shift+Tab, Return and Escape as in any dialog.
// Not here: custom filters, hooks and templates, network buttons, several names at once.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/paths.h"
#include "platform/user/user.h"
#include "platform/user/wincore.h"

namespace {

// Runs a modal file dialog on top of the ordinary window calls. Run fills a FileDialog from the
// caller's structure, creates the window and its controls and pumps messages itself until `done`
// is set. DialogKey takes the keys and DialogProc the notices of the controls, and through them
// Accept, EnterFolder, GoTo and Finish are reached. The current place is a drive number plus host
// folder names: HostDir makes of it the path to read, PlatformDir the path to show and return.
// Typed names are brought into the same form by Resolve and then Walk.
enum : WORD {
    ID_NAME = 0x480,
    ID_FILES,
    ID_FOLDERS,
    ID_TYPES,
    ID_DRIVES,
    ID_PATH,
};

// Bounds both the typed text and the finished path, with room for the terminating zero: 255
// characters pass, 256 are refused.
constexpr size_t kMaxName = 256;
constexpr int kDrives = 26;

// Cleared when Run starts and set on its failures, so a plain cancel leaves 0.
DWORD gError = 0;

struct Filter {
    std::string description;
    std::vector<std::string> patterns;
};

// The state of one dialog. It lives on Run's stack and the window reaches it through its extra
// bytes. Accept and GoTo also copy it, to try another place without moving the dialog or to
// remember the old one.
struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool saving = false;
    std::vector<Filter> filters;
    // Counts from 0, while the caller's nFilterIndex counts from 1.
    int filter = 0;
    std::string pattern; // typed with wildcards, or the filter's
    // 1 stands for A, so 3 is C.
    int drive = 3;
    std::vector<std::string> folders; // below the drive's root, as the host names them
    // Drive numbers in the order of the combo box's entries, so that an index of the one is an
    // index of the other.
    std::vector<int> driveList;
    HWND box = 0, name = 0, files = 0, folderList = 0, types = 0, drives = 0, path = 0;
    HWND ok = 0, cancel = 0;
    bool done = false;
    BOOL result = FALSE;
};

// Gives null once Run has cleared the extra bytes, which is why DialogProc tests the result before
// using it.
FileDialog* Of(HWND box) {
    return reinterpret_cast<FileDialog*>(GetWindowLong(box, 0));
}

// ---- names and folders ----------------------------------------------------------------------

bool Matches(const char* pat, const char* s) {
    // Both strings advance together. A star tries the rest of the pattern at each position from
    // here on, the end included: for "*.txt" and "a.txt" the try at "a" fails and the one at
    // ".txt" succeeds. A name longer than its pattern fails at the last line.
    for (; *pat; pat++, s++) {
        if (*pat == '*') {
            for (const char* t = s;; t++) {
                if (Matches(pat + 1, t)) return true;
                if (!*t) return false;
            }
        }
        if (!*s) return false;
        if (*pat != '?' && std::tolower(static_cast<unsigned char>(*pat)) !=
                               std::tolower(static_cast<unsigned char>(*s)))
            return false;
    }
    // "*.*" takes names without a dot too, as the platform's matching does.
    return !*s;
}

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& p : patterns) {
        // The comparison as a whole is what lets "*.*" take a name like README; Matches would ask
        // for the dot.
        if (p == "*.*" || Matches(p.c_str(), name.c_str())) return true;
    }
    return false;
}

// "*.txt; *.doc" gives "*.txt" and "*.doc": blanks before a pattern go, and empty pieces are
// dropped. An empty string gives an empty list, which matches no file.
std::vector<std::string> SplitPatterns(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t end = s.find(';', at);
        if (end == std::string::npos) end = s.size();
        std::string p = s.substr(at, end - at);
        p.erase(0, p.find_first_not_of(' '));
        if (!p.empty()) out.push_back(p);
        at = end + 1;
    }
    return out;
}

std::vector<Filter> ParseFilters(LPCSTR f) {
    std::vector<Filter> out;
    // Pairs up to an empty description; a missing pattern ends the list too.
    for (int guard = 0; f && *f && guard < 64; guard++) {
        Filter one;
        one.description = f;
        // Each step passes one string and its terminating zero, from a description to its pattern
        // and on to the next description.
        f += strlen(f) + 1;
        if (!*f) break;
        one.patterns = SplitPatterns(f);
        f += strlen(f) + 1;
        out.push_back(one);
    }
    // The list is thus never empty, and Run may fall back to index 0 without a check.
    if (out.empty()) out.push_back(Filter{"All Files (*.*)", {"*.*"}});
    return out;
}

std::string HostDirOf(const FileDialog& d, size_t depth) {
    std::string dir = platform::DriveRoot(d.drive);
    // Each folder below adds its own slash, so the root's goes, unless the root is "/" alone:
    // "/srv/data/" with DOCS gives "/srv/data/DOCS", and "/" with tmp gives "/tmp".
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    for (size_t i = 0; i < depth && i < d.folders.size(); i++)
        dir += (dir == "/" ? "" : "/") + d.folders[i];
    return dir;
}

std::string HostDir(const FileDialog& d) {
    return HostDirOf(d, d.folders.size());
}

// Drive 3 with DOCS and OLD gives "C:\DOCS\OLD". The root's backslash is already there, so the
// first folder adds none, and no folders at all give "C:\".
std::string PlatformDir(const FileDialog& d) {
    std::string p(1, char('A' + d.drive - 1));
    p += ":\\";
    for (size_t i = 0; i < d.folders.size(); i++)
        p += (i ? "\\" : "") + d.folders[i];
    return p;
}

// The folder and file names of a host folder, sorted without regard to case; false when it
// cannot be read.
bool ReadFolder(const std::string& dir, std::vector<std::string>* subdirs,
                std::vector<std::string>* files) {
    DIR* dp = opendir(dir.c_str());
    if (!dp) return false;
    while (dirent* e = readdir(dp)) {
        std::string n = e->d_name;
        // The test of the first character leaves out the host's hidden entries as well.
        if (n == "." || n == ".." || n[0] == '.') continue;
        std::string full = dir + (dir == "/" ? "" : "/") + n;
        // An entry that is neither a folder nor a file by these two tests appears in no list.
        if (platform::IsHostDir(full)) {
            if (subdirs) subdirs->push_back(n);
        } else if (platform::IsHostFile(full)) {
            if (files) files->push_back(n);
        }
    }
    closedir(dp);
    auto less = [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    };
    if (subdirs) std::sort(subdirs->begin(), subdirs->end(), less);
    if (files) std::sort(files->begin(), files->end(), less);
    return true;
}

void Say(HWND box, const std::string& text, UINT icon = MB_ICONEXCLAMATION) {
    char title[128] = "";
    GetWindowText(box, title, sizeof title);
    MessageBox(box, text.c_str(), title, MB_OK | icon);
}

void AddString(HWND h, UINT msg, const std::string& s) {
    SendMessage(h, msg, 0, LPARAM(s.c_str()));
}

// Fills the lists from the current folder; false (and the lists left alone) when it cannot be
// read.
bool Refresh(FileDialog& d) {
    std::vector<std::string> subdirs, names;
    if (!ReadFolder(HostDir(d), &subdirs, &names)) return false;
    SendMessage(d.files, LB_RESETCONTENT, 0, 0);
    SendMessage(d.folderList, LB_RESETCONTENT, 0, 0);
    // The pattern may hold several parts joined by semicolons, so it is split anew on each
    // refresh.
    std::vector<std::string> patterns = SplitPatterns(d.pattern);
    for (const std::string& n : names)
        if (MatchesAny(patterns, n)) AddString(d.files, LB_ADDSTRING, n);
    // The brackets are part of the entry's text and EnterFolder cuts them off again. At the
    // drive's root there is no way up, so no such entry.
    if (!d.folders.empty()) AddString(d.folderList, LB_ADDSTRING, "[..]");
    for (const std::string& s : subdirs)
        AddString(d.folderList, LB_ADDSTRING, "[" + s + "]");
    SetWindowText(d.path, PlatformDir(d).c_str());
    // The combo box follows the drive here because the drive may also change through a typed name,
    // or change back in GoTo.
    for (size_t i = 0; i < d.driveList.size(); i++)
        if (d.driveList[i] == d.drive) SendMessage(d.drives, CB_SETCURSEL, WPARAM(i), 0);
    return true;
}

// Goes to another folder; the old one stays when the new one cannot be read.
bool GoTo(FileDialog& d, int drive, const std::vector<std::string>& folders) {
    // The new place goes into `d` first because Refresh and the message both read it from there.
    // After a failure the second Refresh is needed too: the user may have picked the unreadable
    // drive in the combo box, which must show the old one again.
    FileDialog before = d;
    d.drive = drive;
    d.folders = folders;
    if (Refresh(d)) return true;
    Say(d.box, PlatformDir(d) + "\nThe folder cannot be read.");
    d.drive = before.drive;
    d.folders = before.folders;
    Refresh(d);
    return false;
}

// Backslash, slash and colon pass, since a whole path may be typed. So do wildcards, which Accept
// looks for after this check.
bool ValidName(const std::string& s) {
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || strchr("\"<>|", c)) return false;
    }
    return true;
}

// A typed name split into a drive and folder steps from the current folder; false for a drive
// that maps to nothing.
bool Resolve(const FileDialog& d, const std::string& typed, int* drive,
             std::vector<std::string>* parts) {
    // From C:\DOCS, "A.TXT" gives DOCS and A.TXT, "..\A.TXT" gives A.TXT alone, and "D:A.TXT"
    // gives drive 4 with A.TXT. Nothing is looked up on the disk except whether the drive is
    // mapped.
    std::string rest = typed;
    *drive = d.drive;
    *parts = d.folders;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        *drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A' + 1;
        if (platform::DriveRoot(*drive).empty()) return false;
        rest = rest.substr(2);
        // The current folders have no meaning on another drive. On the same one they stay, so
        // "C:A.TXT" is relative to the current folder.
        if (*drive != d.drive) parts->clear();
    }
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) parts->clear();
    size_t at = 0;
    while (at <= rest.size()) {
        size_t end = rest.find_first_of("\\/", at);
        if (end == std::string::npos) end = rest.size();
        std::string step = rest.substr(at, end - at);
        // A step up from the root stays at the root.
        if (step == "..") {
            if (!parts->empty()) parts->pop_back();
        } else if (!step.empty() && step != ".") {
            parts->push_back(step);
        }
        at = end + 1;
    }
    return true;
}

// The host name of each existing step, matched without regard to case; a missing step keeps
// its typed name and ends the walk. Returns how many steps exist.
size_t Walk(int drive, std::vector<std::string>* parts) {
    std::string dir = platform::DriveRoot(drive);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    size_t found = 0;
    for (std::string& p : *parts) {
        // Each step is sought in the folder found so far, so "docs\a.txt" becomes "Docs\A.TXT" if
        // the host spells it so. With Docs there and the file missing, the result is 1 of 2 steps,
        // which Accept reads as a new name in an existing folder.
        std::string real = platform::FindInDirNoCase(dir, p);
        if (real.empty()) break;
        p = real;
        dir += (dir == "/" ? "" : "/") + real;
        found++;
    }
    return found;
}

// Only marks the end. Run's loop sees `done` after the current message and destroys the window
// there, so a handler may go on using the dialog after this call.
void Finish(FileDialog& d, BOOL result) {
    d.result = result;
    d.done = true;
}

// A name is refused: say why, and have the field ready for another.
void Refuse(FileDialog& d, const std::string& why) {
    Say(d.box, why);
    // The message box handles messages while it is up, so the field may be gone when it returns.
    if (!IsWindow(d.name)) return;
    SetFocus(d.name);
    SendMessage(d.name, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// Sorts the typed text into cases, in this order: nothing, a refused name, wildcards, an existing
// folder, a file. Wildcards only change the listing and a folder is only entered; a file name that
// passes the checks ends the dialog, as does one too long for the caller's buffer.
void Accept(FileDialog& d) {
    char buf[1024] = "";
    GetWindowText(d.name, buf, sizeof buf);
    std::string typed = buf;
    typed.erase(0, typed.find_first_not_of(' '));
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    if (typed.empty()) return;
    if (typed.size() >= kMaxName) {
        Refuse(d, "The file name is too long.");
        return;
    }
    if (!ValidName(typed)) {
        Refuse(d, typed + "\nThe file name is not valid.");
        return;
    }
    // Decided before the text is split into steps, since a wildcard is a new pattern for the list
    // and not a name to look up.
    if (typed.find_first_of("*?") != std::string::npos) {
        d.pattern = typed;
        Refresh(d);
        SendMessage(d.name, EM_SETSEL, 0, MAKELPARAM(0, -1));
        return;
    }
    int drive;
    std::vector<std::string> parts;
    if (!Resolve(d, typed, &drive, &parts)) {
        Refuse(d, typed + "\nThe drive is not available.");
        return;
    }
    const size_t found = Walk(drive, &parts);
    // Every step exists and is a folder: go there.
    if (found == parts.size()) {
        // All steps are also found when the last one is a file, or when there are none, as for
        // "C:\". The test on a copy tells a folder from a file and leaves the dialog where it is.
        FileDialog probe = d;
        probe.drive = drive;
        probe.folders = parts;
        if (platform::IsHostDir(HostDir(probe))) {
            if (GoTo(d, drive, parts)) SetWindowText(d.name, d.pattern.c_str());
            // What is typed next replaces the name.
            SendMessage(d.name, EM_SETSEL, 0, MAKELPARAM(0, -1));
            return;
        }
    }
    if (parts.empty()) return;
    // Only the last step may be missing. For "SUB\NEW.TXT", found = 1 passes, while found = 0
    // means that SUB itself is not there. Without OFN_PATHMUSTEXIST the name goes on even then.
    const bool folderExists = found + 1 >= parts.size();
    if (!folderExists) {
        if (d.ofn->Flags & OFN_PATHMUSTEXIST) {
            Refuse(d, typed + "\nPath does not exist.\nPlease verify the correct path was given.");
            return;
        }
    }
    std::string& leaf = parts.back();
    // Only a name that was not found gets the extension. An existing README stays as it is;
    // otherwise, with "txt" as lpstrDefExt, it becomes README.txt.
    if (found < parts.size() && leaf.find('.') == std::string::npos && d.ofn->lpstrDefExt &&
        *d.ofn->lpstrDefExt) {
        leaf += std::string(".") + d.ofn->lpstrDefExt;
        // The name with its extension may be there under another case.
        Walk(drive, &parts);
    }
    {
        // The file's name is put in as if it were the last folder, so that HostDir and PlatformDir
        // give the path of the file itself.
        FileDialog probe = d;
        probe.drive = drive;
        probe.folders = parts;
        const bool exists = platform::IsHostFile(HostDir(probe));
        std::string full = PlatformDir(probe);
        // A second check of the length, as a short typed name may become too long with its folders
        // in front.
        if (full.size() >= kMaxName) {
            Refuse(d, "The file name is too long.");
            return;
        }
        if (!exists && (d.ofn->Flags & OFN_FILEMUSTEXIST)) {
            Refuse(d, full + "\nFile not found.\nPlease verify the correct file name was given.");
            return;
        }
        if (exists && d.saving && (d.ofn->Flags & OFN_OVERWRITEPROMPT)) {
            char title[128] = "";
            GetWindowText(d.box, title, sizeof title);
            std::string q = full + " already exists.\nDo you want to replace it?";
            // Any answer but Yes keeps the dialog open with the name selected for another try.
            if (MessageBox(d.box, q.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                SetFocus(d.name);
                SendMessage(d.name, EM_SETSEL, 0, MAKELPARAM(0, -1));
                return;
            }
        }
        OPENFILENAME* o = d.ofn;
        // nMaxFile counts the terminating zero: "C:\A.TXT" has 8 characters and needs 9.
        if (!o->lpstrFile || o->nMaxFile <= full.size()) {
            gError = FNERR_BUFFERTOOSMALL;
            // The size the name needs, in the buffer's first word, as the platform gives it.
            if (o->lpstrFile && o->nMaxFile >= 2) {
                WORD need = WORD(full.size() + 1);
                memcpy(o->lpstrFile, &need, sizeof need);
            }
            // The dialog closes here although a name was chosen; the user is not asked again, and
            // the caller finds the reason in gError.
            Finish(d, FALSE);
            return;
        }
        memcpy(o->lpstrFile, full.c_str(), full.size() + 1);
        const size_t slash = full.rfind('\\');
        o->nFileOffset = WORD(slash == std::string::npos ? 0 : slash + 1);
        const size_t dot = full.rfind('.');
        // For "C:\DIR\NAME.EXT" the name starts at 7 and the extension at 12. A dot in a folder's
        // name or at the very start of the file's name does not count; the offset is then the
        // length, where the terminating zero stands.
        o->nFileExtension =
            WORD(dot != std::string::npos && dot > o->nFileOffset ? dot + 1 : full.size());
        if (o->lpstrFileTitle && o->nMaxFileTitle) {
            std::string title = full.substr(o->nFileOffset);
            // Unlike the full path, the title is cut to fit: with nMaxFileTitle = 5, "NAME.EXT"
            // comes back as "NAME".
            size_t n = std::min<size_t>(title.size(), o->nMaxFileTitle - 1);
            memcpy(o->lpstrFileTitle, title.data(), n);
            o->lpstrFileTitle[n] = '\0';
        }
        Finish(d, TRUE);
    }
}

void EnterFolder(FileDialog& d) {
    int i = int(SendMessage(d.folderList, LB_GETCURSEL, 0, 0));
    if (i < 0) return;
    char buf[kMaxName + 4] = "";
    // LB_GETTEXT takes no buffer size, so the length is asked for first. The buffer has room for
    // the two brackets and the terminating zero around a name.
    if (SendMessage(d.folderList, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof buf)) return;
    SendMessage(d.folderList, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    std::string n = buf;
    if (n.size() < 2) return;
    // "[DOCS]" becomes "DOCS" and "[..]" becomes "..", the step up.
    n = n.substr(1, n.size() - 2);
    std::vector<std::string> to = d.folders;
    if (n == "..") {
        if (!to.empty()) to.pop_back();
    } else {
        to.push_back(n);
    }
    GoTo(d, d.drive, to);
}

// ---- the window -------------------------------------------------------------------------------

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    FileDialog* d = Of(hwnd);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(hdc, &r, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The message is not passed to DefWindowProc, which would destroy the window at once; Run does
    // that after it has enabled the other windows.
    case WM_CLOSE:
        if (d) Finish(*d, FALSE);
        return 0;
    case WM_COMMAND: {
        if (!d) return 0;
        // The notice code and the control's handle share lParam, high and low word, and wParam
        // holds the control's ID.
        const WORD code = HIWORD(lParam);
        const HWND from = HWND(LOWORD(lParam));
        // A command that names no control counts as OK too.
        if (wParam == IDOK && (from == d->ok || !from)) {
            Accept(*d);
        } else if (wParam == IDCANCEL) {
            Finish(*d, FALSE);
        } else if (from == d->files && code == LBN_SELCHANGE) {
            int i = int(SendMessage(d->files, LB_GETCURSEL, 0, 0));
            char buf[kMaxName + 1] = "";
            // A name too long for the buffer leaves the field as it was.
            if (i >= 0 &&
                SendMessage(d->files, LB_GETTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof buf)) {
                SendMessage(d->files, LB_GETTEXT, WPARAM(i), LPARAM(buf));
                SetWindowText(d->name, buf);
            }
        } else if (from == d->files && code == LBN_DBLCLK) {
            // Accept reads the name field and not the list, so it relies on the selection notice
            // above having put the name there.
            Accept(*d);
        } else if (from == d->folderList && code == LBN_DBLCLK) {
            EnterFolder(*d);
        } else if (from == d->types && code == CBN_SELCHANGE) {
            int i = int(SendMessage(d->types, CB_GETCURSEL, 0, 0));
            if (i >= 0 && i < int(d->filters.size())) {
                d->filter = i;
                // The filter's patterns are joined again, "*.txt;*.doc", as the name field shows
                // them and Refresh splits them.
                d->pattern.clear();
                for (const std::string& p : d->filters[size_t(i)].patterns)
                    d->pattern += (d->pattern.empty() ? "" : ";") + p;
                SetWindowText(d->name, d->pattern.c_str());
                Refresh(*d);
            }
        } else if (from == d->drives && code == CBN_SELCHANGE) {
            int i = int(SendMessage(d->drives, CB_GETCURSEL, 0, 0));
            // Picking the current drive again keeps the current folder; another drive starts at
            // its root.
            if (i >= 0 && i < int(d->driveList.size()) && d->driveList[size_t(i)] != d->drive)
                GoTo(*d, d->driveList[size_t(i)], {});
        }
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() {
    platform::EnsureDialogClasses();
    WNDCLASS probe;
    // The class stays registered after a dialog ends, so later dialogs find it here.
    if (GetClassInfo(0, FILEDIALOG_CLASS, &probe)) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = DialogProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = FILEDIALOG_CLASS;
    RegisterClass(&wc);
}

HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent,
          WORD id) {
    // For a child window the menu argument carries the control's ID, which comes back in wParam of
    // WM_COMMAND.
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, HMENU(id), 0,
                        nullptr);
}

// The controls that Tab visits, in order.
std::vector<HWND> TabRing(const FileDialog& d) {
    return {d.name, d.files, d.folderList, d.types, d.drives, d.ok, d.cancel};
}

// Tab, Return and Escape belong to the dialog, whichever control has the focus.
bool DialogKey(FileDialog& d, const MSG& m) {
    if (m.message != WM_KEYDOWN) return false;
    const HWND focus = GetFocus();
    if (m.wParam == VK_TAB) {
        std::vector<HWND> ring = TabRing(d);
        // The focus may be in a window inside one of the controls, hence IsChild. A focus outside
        // the ring counts as the name field.
        auto it = std::find_if(ring.begin(), ring.end(),
                               [&](HWND h) { return h == focus || IsChild(h, focus); });
        int at = it == ring.end() ? 0 : int(it - ring.begin());
        int step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
        int n = int(ring.size());
        // Adding n keeps the index from going negative: Shift+Tab at 0 of 7 gives (-1 + 7) % 7 =
        // 6, the Cancel button.
        HWND next = ring[size_t(((at + step) % n + n) % n)];
        SetFocus(next);
        if (next == d.name) SendMessage(d.name, EM_SETSEL, 0, MAKELPARAM(0, -1));
        return true;
    }
    // While a drop-down list is open, Return and Escape are left to the combo box and must not end
    // the dialog.
    const bool openCombo =
        (focus == d.types || focus == d.drives) && SendMessage(focus, CB_GETDROPPEDSTATE, 0, 0);
    if (openCombo) return false;
    if (m.wParam == VK_ESCAPE) {
        Finish(d, FALSE);
        return true;
    }
    if (m.wParam == VK_RETURN) {
        // Return acts by the focus: it cancels on Cancel, opens the selected folder in the folder
        // list and confirms the name elsewhere.
        if (focus == d.cancel)
            Finish(d, FALSE);
        else if (focus == d.folderList)
            EnterFolder(d);
        else
            Accept(d);
        return true;
    }
    return false;
}

BOOL Run(OPENFILENAME* ofn, bool saving) {
    gError = 0;
    if (!ofn) {
        gError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.saving = saving;
    for (int drv = 1; drv <= kDrives; drv++)
        if (!platform::DriveRoot(drv).empty()) d.driveList.push_back(drv);
    if (d.driveList.empty()) {
        gError = CDERR_INITIALIZATION;
        return FALSE;
    }
    d.filters = ParseFilters(ofn->lpstrFilter);
    // An index of 0 or one past the end falls back to the first filter.
    d.filter = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= d.filters.size()
                   ? int(ofn->nFilterIndex) - 1
                   : 0;
    for (const std::string& p : d.filters[size_t(d.filter)].patterns)
        d.pattern += (d.pattern.empty() ? "" : ";") + p;

    // Where it starts: the folder asked for, else that of the name given, else the current one;
    // a folder that is not there gives way to its drive's root, then to the first drive.
    std::string first =
        ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
    std::string startDir;
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        startDir = ofn->lpstrInitialDir;
    } else if (first.find_first_of("\\:") != std::string::npos) {
        // "C:\DOCS\A.TXT" gives the folder "C:\DOCS\" and the name "A.TXT"; "C:A.TXT" is cut after
        // the colon.
        size_t cut = first.find_last_of("\\:");
        startDir = first.substr(0, cut + 1);
        first = first.substr(cut + 1);
    }
    std::string cwd = platform::HostCwd();
    int cwdDrive = platform::DriveOfHostPath(cwd);
    // The current folder is set even when another start is asked for, because Resolve takes a
    // relative start folder from it.
    d.drive = cwdDrive ? cwdDrive : d.driveList[0];
    if (cwdDrive) {
        std::string root = platform::DriveRoot(cwdDrive);
        if (root.size() > 1 && root.back() == '/') root.pop_back();
        // With the root "/srv/data", the folder "/srv/data/docs/old" gives "docs/old" and so two
        // entries. The 1 skips the slash after the root, which the root "/" already includes.
        std::string rel =
            cwd.size() > root.size() ? cwd.substr(root.size() + (root == "/" ? 0 : 1)) : "";
        size_t at = 0;
        while (!rel.empty() && at <= rel.size()) {
            size_t end = rel.find('/', at);
            if (end == std::string::npos) end = rel.size();
            if (end > at) d.folders.push_back(rel.substr(at, end - at));
            at = end + 1;
        }
    }
    if (!startDir.empty()) {
        int drive;
        std::vector<std::string> parts;
        // A start folder with a missing step is ignored as a whole, and the current folder stays.
        if (Resolve(d, startDir, &drive, &parts) && Walk(drive, &parts) == parts.size()) {
            d.drive = drive;
            d.folders = parts;
        }
    }

    RegisterDialogClass();
    HWND owner = ofn->hwndOwner;
    const DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const int cw = 420, ch = 280;
    RECT r{0, 0, cw, ch};
    // The controls are laid out in a client area of 420 by 280; the frame and the caption come on
    // top of that.
    AdjustWindowRectEx(&r, kStyle, FALSE, WS_EX_DLGMODALFRAME);
    const int ww = r.right - r.left, wh = r.bottom - r.top;
    const int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN);
    const char* title = ofn->lpstrTitle ? ofn->lpstrTitle : saving ? "Save As" : "Open";
    // The task's other windows wait for the answer.
    std::vector<HWND> disabled;
    // Only windows that are enabled now are noted, so one that the program had disabled itself
    // stays disabled afterwards.
    for (HWND t = GetTopWindow(0); t; t = GetWindow(t, GW_HWNDNEXT))
        if (IsWindowVisible(t) && IsWindowEnabled(t)) disabled.push_back(t);
    for (HWND t : disabled)
        EnableWindow(t, FALSE);
    // Read before the dialog exists, since the dialog will become the active window.
    HWND returnTo = GetActiveWindow();
    d.box = CreateWindowEx(WS_EX_DLGMODALFRAME, FILEDIALOG_CLASS, title, kStyle, (sx - ww) / 2,
                           (sy - wh) / 2, ww, wh, owner, 0, 0, nullptr);
    if (!d.box) {
        for (HWND t : disabled)
            EnableWindow(t, TRUE);
        gError = CDERR_INITIALIZATION;
        return FALSE;
    }
    SetWindowLong(d.box, 0, reinterpret_cast<LONG_PTR>(&d));
    HWND box = d.box;
    Make("STATIC", "File &Name:", 0, 10, 8, 150, 18, box, 0);
    d.name =
        Make("EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 28, 160, 26, box, ID_NAME);
    d.files = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 10, 58, 160,
                   140, box, ID_FILES);
    Make("STATIC", "&Folders:", 0, 180, 8, 140, 18, box, 0);
    d.path = Make("STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 180, 30, 140, 22, box, ID_PATH);
    d.folderList = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 180, 58,
                        140, 140, box, ID_FOLDERS);
    Make("STATIC", saving ? "Save File as &Type:" : "List Files of &Type:", 0, 10, 206, 160, 18,
         box, 0);
    d.types = Make("COMBOBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 10, 226,
                   160, 100, box, ID_TYPES);
    Make("STATIC", "Dri&ves:", 0, 180, 206, 140, 18, box, 0);
    d.drives = Make("COMBOBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 180,
                    226, 140, 100, box, ID_DRIVES);
    d.ok = Make(MESSAGEBOX_BUTTON_CLASS, "OK", WS_TABSTOP, 332, 28, 78, 26, box, IDOK);
    d.cancel = Make(MESSAGEBOX_BUTTON_CLASS, "Cancel", WS_TABSTOP, 332, 60, 78, 26, box, IDCANCEL);
    for (const Filter& f : d.filters)
        AddString(d.types, CB_ADDSTRING, f.description);
    // Setting the selection by message sends no CBN_SELCHANGE, so the pattern has been set from
    // the filter above.
    SendMessage(d.types, CB_SETCURSEL, WPARAM(d.filter), 0);
    for (int drv : d.driveList) {
        // The drive letter and, as its volume label, the name of the host folder it maps to.
        std::string root = platform::DriveRoot(drv);
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        // Drive 3 on "/srv/data" reads "c: [data]". The entries follow driveList, whose indexes
        // the selection handler uses.
        std::string label = std::string(1, char('a' + drv - 1)) + ": [" +
                            (root == "/" ? root : root.substr(root.rfind('/') + 1)) + "]";
        AddString(d.drives, CB_ADDSTRING, label);
    }
    if (!Refresh(d)) {
        // The starting folder cannot be read: its drive's root, else the first drive's.
        d.folders.clear();
        if (!Refresh(d)) {
            d.drive = d.driveList[0];
            Refresh(d);
        }
    }
    SetWindowText(d.name, first.empty() || first.find_first_of("*?") != std::string::npos
                              ? d.pattern.c_str()
                              : first.c_str());
    if (!first.empty() && first.find_first_of("*?") != std::string::npos) {
        d.pattern = first;
        Refresh(d);
    }
    ShowWindow(box, SW_SHOW);
    SetFocus(d.name);
    SendMessage(d.name, EM_SETSEL, 0, MAKELPARAM(0, -1));

    bool quit = false;
    int quitCode = 0;
    while (!d.done && IsWindow(box)) {
        MSG m;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            // Asked only when the queue is empty; without this test WaitMessage could block for
            // good.
            if (!platform::InputCanArrive()) {
                // Nobody can answer: the dialog is cancelled.
                fprintf(stderr, "%s\n", title);
                Finish(d, FALSE);
                break;
            }
            WaitMessage();
            continue;
        }
        // The quit message is meant for the program's own loop. It ends this one and is posted
        // again below with the same code.
        if (m.message == WM_QUIT) {
            quit = true;
            quitCode = int(m.wParam);
            Finish(d, FALSE);
            break;
        }
        // A key that the dialog uses is not translated or dispatched, so the focused control does
        // not act on it as well.
        if ((m.hwnd == box || IsChild(box, m.hwnd)) && DialogKey(d, m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (IsWindow(box)) {
        // The pointer goes first, as the messages sent during destruction still reach DialogProc.
        // The other windows are enabled before the dialog goes, so that one of them can become
        // active.
        SetWindowLong(box, 0, 0);
        for (HWND t : disabled)
            EnableWindow(t, TRUE);
        disabled.clear();
        DestroyWindow(box);
    }
    // Does its work when the window was destroyed during the loop; otherwise the list is already
    // empty.
    for (HWND t : disabled)
        EnableWindow(t, TRUE);
    // The window that was active may have been destroyed in the meantime.
    if (IsWindow(returnTo)) SetActiveWindow(returnTo);
    if (quit) PostQuitMessage(quitCode);
    return d.result;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return Run(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return Run(ofn, true);
}

DWORD CommDlgExtendedError() {
    // Reading does not clear the value; it holds until the next dialog starts.
    return gError;
}
