// The demonstration's page of dialog controls, a modal dialog over the main window. A status
// line says what each control reported; the buttons show an alert box and the file dialogs.
#include "controls_page.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ms/msctrl.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/dialog.h"
#include "zomra/diskfile.h"
#include "zomra/gamewin.h"

namespace {

// Builds a page from file-level control objects once and shows it as a modal dialog each time C is
// pressed in the main window. AddControlsPage puts MainKey in front of the window's earlier key
// handler; MainKey calls OpenPage, which runs Make on first use and needs gMain by then. The
// controls call back into the small functions here, which word the event for Report or the volume
// label. These identifiers tell Checked and Clicked which control called.
enum : short {
    ID_SOUND = 201,
    ID_MUSIC,
    ID_FULLSCREEN,
    ID_LEVEL,
    ID_PLANETS,
    ID_COLOUR,
    ID_NAME,
    ID_VOLUME_LABEL,
    ID_VOLUME,
    ID_NOTES,
    ID_STATUS,
    ID_ALERT,
    ID_OPEN,
    ID_SAVE,
    ID_CLOSE,
};

const Int kWidth = 520;
const Int kHeight = 360;
// Pairs of a description and its patterns, each ended by a null; the literal's own null adds the
// empty string that closes the list.
const char kMask[] = "Documents (*.txt;*.md)\0*.txt;*.md\0All files (*.*)\0*.*\0";

CTable gColors;
DialogWin gPage;
SCheckBox gSound, gMusic, gFullscreen;
SRadioSet gLevel;
SListBox gPlanets;
SComboBox gColour;
SEditBox gName, gNotes;
SStatic gVolumeLabel, gStatus;
SScrollBar gVolume;
SButton gAlert, gOpen, gSave, gClose;
// Set at the end of Make, so that later openings reuse the page instead of initialising its
// controls again.
bool gMade = false;
GameWin* gMain = nullptr;
PFKEYEVENT gOtherKeys = nullptr;
int gEvents = 0;

// A message too long for the buffer is cut by snprintf. The count runs on across openings of the
// page.
void Report(const char* what) {
    char line[400];
    std::snprintf(line, sizeof line, "%d. %s", ++gEvents, what);
    gStatus.Set(line);
}

// Serves two boxes and calls every id but ID_SOUND Music, so a third box needs its own case here.
void Checked(short id, short state) {
    char line[96];
    std::snprintf(line, sizeof line, "%s is %s.", id == ID_SOUND ? "Sound effects" : "Music",
                  state ? "on" : "off");
    Report(line);
}

// sel indexes Entries() directly, so it must be the index of an existing entry.
void LevelChosen(short, short sel) {
    char line[200];
    std::snprintf(line, sizeof line, "Level %s was chosen.", gLevel.Entries()[sel].text);
    Report(line);
}

void PlanetChosen(short) {
    char item[64] = "", line[96];
    gPlanets.GetSelection(item);
    std::snprintf(line, sizeof line, "The list's selection is %s.", item);
    Report(line);
}

void PlanetOpened(short) {
    char item[64] = "", line[96];
    gPlanets.GetSelection(item);
    std::snprintf(line, sizeof line, "%s was double-clicked.", item);
    Report(line);
}

void ColourChosen(short) {
    char item[64] = "", line[96];
    gColour.GetSelection(item);
    std::snprintf(line, sizeof line, "The colour is %s.", item);
    Report(line);
}

void NameChanged(short) {
    char name[64] = "", line[96];
    gName.Get(name);
    std::snprintf(line, sizeof line, "The name is now \"%s\".", name);
    Report(line);
}

// Runs for both scrolling and dragging. It writes to the label and not through Report, so a drag
// does not run up the event count.
void VolumeMoved(short value) {
    char line[64];
    std::snprintf(line, sizeof line, "Volume %d", value);
    gVolumeLabel.Set(line);
}

void Clicked(short id) {
    static const char* const kAnswers[] = {"OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"};
    char line[300];
    MSFileSpec chosen;
    std::memset(&chosen, 0, sizeof chosen);
    DiskFile file;
    switch (id) {
    case ID_ALERT: {
        short answer = MSALERTBOX("Controls", "Keep the changes made on this page?", 1, 8);
        // The answer is checked against the seven names before it is used as an index.
        std::snprintf(line, sizeof line, "The alert box answered %s.",
                      answer >= 0 && answer <= 6 ? kAnswers[answer] : "nothing");
        Report(line);
        break;
    }
    case ID_OPEN:
        if (file.SelectFileAndOpen(chosen, kMask)) {
            std::snprintf(line, sizeof line, "Opened %s (%ld bytes).", chosen.name,
                          long(file.Size()));
            Report(line);
        } else {
            Report("No file was opened.");
        }
        break;
    case ID_SAVE:
        if (file.SelectFileWithoutCreating(chosen, kMask)) {
            std::snprintf(line, sizeof line, "Would save as %s.", chosen.name);
            Report(line);
        } else {
            Report("Nothing would be saved.");
        }
        break;
    case ID_CLOSE:
        gPage.EndModal();
        break;
    }
}

Int CloseAsked() {
    gPage.EndModal();
    return 0; // the page is hidden, not destroyed
}

void Make(Screen& owner) {
    gPage.Init("ZOMRA Controls", SWS_CLOSEBOX | SWS_FRAME, 0, 0, kWidth, kHeight, gColors, owner);
    gPage.SetBackground(7); // the platform's light grey
    gPage.SetClose(CloseAsked);

    gSound.Init(gPage, ID_SOUND, 16, 16, "~Sound effects");
    // The starting state is set before the callback, here and for the list and combo below, so
    // setting it cannot reach Report while gStatus is not yet initialised.
    gSound.SetState(1);
    gMusic.Init(gPage, ID_MUSIC, 16, 42, "~Music");
    gFullscreen.Init(gPage, ID_FULLSCREEN, 16, 68, "Full screen");
    gFullscreen.Disable();
    // Full screen is left out: it is disabled, and Checked would name it Music.
    for (SCheckBox* c : {&gSound, &gMusic})
        c->SetCheck(Checked);

    tagRECT level = {16, 100, 216, 200};
    gLevel.Init(gPage, ID_LEVEL, &level, 1, "~Easy_^~Normal_!Nightmare_~Hard");
    gLevel.SetChangeSel(LevelChosen);

    tagRECT planets = {232, 16, 372, 146};
    gPlanets.Init(gPage, ID_PLANETS, &planets);
    for (const char* p : {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus",
                          "Neptune", "Pluto", "Ceres", "Eris", "Makemake"})
        gPlanets.AddItem(p);
    gPlanets.SetSelection(2);
    gPlanets.SetSelectionChange(PlanetChosen);
    gPlanets.SetDblClick(PlanetOpened);

    tagRECT colour = {388, 16, 504, 120};
    gColour.Init(gPage, ID_COLOUR, &colour);
    for (const char* c : {"Red", "Green", "Blue", "Yellow", "Purple"})
        gColour.AddItem(c);
    gColour.SetSelection(0);
    gColour.SetSelectionChange(ColourChosen);

    gName.Init(gPage, ID_NAME, 388, 52, 116, "Player");
    gName.SetTextLimit(20);
    gName.SetOnChanged(NameChanged);

    tagRECT label = {388, 92, 504, 114};
    gVolumeLabel.Init(gPage, ID_VOLUME_LABEL, &label, "Volume 50", MSSTATIC_DOWNBORDER);
    tagRECT volume = {388, 120, 504, 136};
    gVolume.Init(gPage, ID_VOLUME, &volume, MSSCROLL_HORIZONTAL);
    gVolume.SetRange(0, 100);
    gVolume.SetPageSize(10);
    gVolume.SetValue(50);
    gVolume.SetScrolled(VolumeMoved);
    gVolume.SetDragging(VolumeMoved);

    tagRECT notes = {232, 160, 504, 270};
    gNotes.Init(gPage, ID_NOTES, &notes,
                "Notes of several lines wrap at the edge of the box.\r\nType, select with the "
                "mouse or Shift and the arrows, and copy and paste with Ctrl+C and Ctrl+V.",
                MSEDIT_MULTILINE | MSEDIT_VSCROLL);

    tagRECT status = {16, 284, 504, 308};
    gStatus.Init(gPage, ID_STATUS, &status, "Use the controls, Tab, the arrows and the hot keys.",
                 MSSTATIC_UPBORDER);

    struct Plan {
        SButton* button;
        short id;
        const char* caption;
        Int left;
    };
    // Sa~ve puts the hot key on V, as ~Sound effects already has S.
    const Plan plans[] = {
        {&gAlert, ID_ALERT, "~Alert...", 16},
        {&gOpen, ID_OPEN, "~Open...", 120},
        {&gSave, ID_SAVE, "Sa~ve...", 224},
        {&gClose, ID_CLOSE, "Close", 404},
    };
    for (const Plan& p : plans) {
        // Each button is 100 wide: Close runs from 404 to 504, which leaves 16 of the page's 520
        // free.
        tagRECT r = {p.left, 320, Int(p.left + 100), 348};
        p.button->Init(gPage, p.id, r, p.caption);
        p.button->SetClick(Clicked);
    }
    gClose.MakeDefaultOnEscapeKey();
    gSound.MakeDefault(); // the first focus
    gMade = true;
}

void OpenPage() {
    if (!gMade) Make(*gMain);
    gPage.Center();
    gPage.Show();
    // Holds until Clicked or CloseAsked calls EndModal; only then is the page hidden.
    gPage.Modal();
    gPage.Hide();
}

void MainKey(Int key) {
    if (key == 'C')
        OpenPage();
    else if (gOtherKeys)
        gOtherKeys(key);
}

} // namespace

void AddControlsPage(GameWin& main) {
    // Set before MainKey is installed, which needs it. Call this function once: a second call
    // would store MainKey in gOtherKeys, and it would then call itself without end for other keys.
    gMain = &main;
    gOtherKeys = main.SetKeyDown(MainKey);
}
