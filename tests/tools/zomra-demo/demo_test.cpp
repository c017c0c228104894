// The demonstration program played by scripts: every way of pressing a button reaches the same
// report in the status line, the faces follow the mouse and the space bar, and Tab moves the
// focus around the controls that can take it.
#include <gtest/gtest.h>
#include <map>

#include "session.h"

namespace {

struct Box {
    unsigned left, top, right, bottom;
};

// Places in the window, in client pixels.
const Box kStatusLine = {16, 276, 488, 302};
const Box kRegionLine = {16, 308, 488, 334};
const Box kHelloButton = {348, 18, 488, 48};
const Box kCancelButton = {348, 94, 488, 124};
const Box kPicture = {24, 24, 324, 254};

// The controls in the order the demo makes them, which is the order the dump lists them in.
enum Control { HELLO, OK, CANCEL, DISABLED, DISSOLVE, KEY, SOUND, PICTURE, NONE };

struct Seen {
    int status = -1;
    std::string stderrText;
    RgbImage shot;
    std::string dump;
};

std::vector<uint8_t> Crop(const RgbImage& image, const Box& box) {
    std::vector<uint8_t> out;
    if (image.width < box.right || image.height < box.bottom) return out;
    for (unsigned y = box.top; y < box.bottom; y++)
        out.insert(out.end(), image.At(box.left, y), image.At(box.right, y));
    return out;
}

// Which of the window's controls has the keyboard focus, by the dump.
Control Focused(const std::string& dump) {
    const std::string child = "\"class\": \"MSControlClass\"";
    size_t at = dump.find(child);
    for (int i = 0; at != std::string::npos; i++) {
        size_t next = dump.find(child, at + 1);
        if (dump.substr(at, next - at).find("\"focus\": true") != std::string::npos)
            return Control(i);
        at = next;
    }
    return NONE;
}

// A key with Shift held while the program takes it. Programs read Shift from the keyboard's state
// at that moment, so it is released only once the program has gone idle again.
std::string Shifted(const char* key) {
    return std::string("down SHIFT\nkey ") + key + "\nidle\nup SHIFT";
}

class Demo : public testing::Test {
  protected:
    // Lets the intro dissolve end, plays `steps`, looks at the window, and plays `after`.
    Seen Play(const std::string& steps, const std::string& after = "") {
        return PlayScript("idle\n" + steps +
                          "\nidle\n"
                          "shot \"ZOMRA Demo\" shot.png\n"
                          "dump state.json\n" +
                          after + "\nclose \"ZOMRA Demo\"\n");
    }

    // Plays a whole script; its last shot is to be "shot.png" and its dump "state.json".
    Seen PlayScript(const std::string& script) {
        std::remove((session_.Dir() + "/shot.png").c_str());
        std::remove((session_.Dir() + "/state.json").c_str());
        SessionOutcome out = session_.Run(DEMO_PATH, {}, script);
        Seen seen;
        seen.status = out.status;
        seen.stderrText = out.stderrText;
        ReadPng(session_.Dir() + "/shot.png", seen.shot);
        seen.dump = ReadWholeFile(session_.Dir() + "/state.json");
        return seen;
    }

    // Steps and the report they are to end with.
    struct Case {
        std::string steps;
        const char* report;
    };

    // Cases of one report show the same status line, different reports different lines. Each
    // case's steps follow `before`; `check` looks at every outcome as well.
    void ExpectReports(const std::vector<Case>& cases, const std::string& before = "",
                       void (*check)(const Seen&) = nullptr) {
        std::map<std::string, std::vector<uint8_t>> lines;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.steps);
            Seen seen = Play(before + c.steps);
            ASSERT_EQ(seen.status, 0) << seen.stderrText;
            if (check) check(seen);
            std::vector<uint8_t> line = Crop(seen.shot, kStatusLine);
            ASSERT_FALSE(line.empty());
            auto known = lines.find(c.report);
            if (known != lines.end()) {
                EXPECT_TRUE(known->second == line) << "a different status line for " << c.report;
                continue;
            }
            for (const auto& other : lines)
                EXPECT_FALSE(other.second == line) << c.report << " reads like " << other.first;
            lines[c.report] = line;
        }
    }

    ToolSession session_;
};

TEST_F(Demo, EveryWayOfPressingAButtonGivesItsReport) {
    ExpectReports({
        {"", "none"},
        {"click 418 147", "none"},                               // the disabled button
        {"key X", "none"},                                       // nobody's hot key
        {Shifted("RETURN") + "\n" + Shifted("ESCAPE"), "none"},  // not Return or Escape
        {"press 418 33\nmove 340 100\nrelease 340 100", "none"}, // dragged off before release
        {"click 418 33", "hello"},
        {"dblclick 418 33", "hello"}, // the second press is a double click, which buttons ignore
        {"press 418 33\nmove 340 100\nmove 418 40\nrelease 418 40", "hello"},
        {"key H", "hello"},
        {Shifted("H"), "hello"},
        {"key CONTROL+H", "hello"},
        {Shifted("TAB") + "\nkey SPACE", "hello"},
        {"click 418 33\nwait 40\nclick 418 33", "hello twice"}, // too far apart for a double click
        {"click 418 71", "ok"},
        {"key RETURN", "ok"},
        {"key SPACE", "ok"},                     // OK has the focus from the start
        {Shifted("TAB") + "\nkey RETURN", "ok"}, // Return presses the default button from anywhere
        {"click 418 109", "cancel"},
        {"key ESCAPE", "cancel"},
        {"click 372 232", "key"},
        {"rclick 372 232", "key right"},
        {"click 174 139", "picture"},
        {"key D", "dissolve"},
        {"click 418 185", "dissolve"},
    });
}

TEST_F(Demo, TheRegionLineFollowsThePointerAndTheDissolveEndsOnThePicture) {
    Seen start = Play("");
    Seen over = Play("move 174 139");
    Seen back = Play("move 174 139\nmove 340 100");
    Seen again = Play("key D");
    for (const Seen* seen : {&start, &over, &back, &again})
        ASSERT_EQ(seen->status, 0) << seen->stderrText;
    EXPECT_FALSE(Crop(over.shot, kRegionLine) == Crop(start.shot, kRegionLine));
    EXPECT_TRUE(Crop(back.shot, kRegionLine) == Crop(start.shot, kRegionLine));
    // Every pass of the dissolve lands: the picture is whole after the intro and after a replay,
    // and nothing of the black box it dissolves onto is left.
    EXPECT_TRUE(Crop(again.shot, kPicture) == Crop(start.shot, kPicture));
    std::vector<uint8_t> picture = Crop(start.shot, kPicture);
    size_t black = 0;
    for (size_t i = 0; i + 2 < picture.size(); i += 3)
        black += picture[i] == 0 && picture[i + 1] == 0 && picture[i + 2] == 0;
    EXPECT_LT(black, picture.size() / 3 / 100);
}

TEST_F(Demo, TheDissolveIsSeenPassByPass) {
    // Half-way through the intro, and through a replay asked for with the pointer on the
    // picture's region: part of the picture is there, part still black, and the rest of the
    // window is drawn already.
    const char* const scripts[] = {
        "wait 36\nshot \"ZOMRA Demo\" half.png\n",
        "idle\nmove 174 139\nkey D\nwait 30\nshot \"ZOMRA Demo\" half.png\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        Seen seen = PlayScript(std::string(script) +
                               "idle\nshot \"ZOMRA Demo\" shot.png\nclose \"ZOMRA Demo\"\n");
        ASSERT_EQ(seen.status, 0) << seen.stderrText;
        RgbImage half;
        ASSERT_TRUE(ReadPng(session_.Dir() + "/half.png", half));
        std::vector<uint8_t> now = Crop(half, kPicture), end = Crop(seen.shot, kPicture);
        ASSERT_EQ(now.size(), end.size());
        size_t arrived = 0, black = 0, pixels = now.size() / 3;
        for (size_t i = 0; i < now.size(); i += 3) {
            arrived += now[i] == end[i] && now[i + 1] == end[i + 1] && now[i + 2] == end[i + 2];
            black += now[i] == 0 && now[i + 1] == 0 && now[i + 2] == 0;
        }
        EXPECT_GT(arrived, pixels / 5);
        EXPECT_GT(black, pixels / 5);
        EXPECT_TRUE(Crop(half, kCancelButton) == Crop(seen.shot, kCancelButton));
    }
}

TEST_F(Demo, AButtonShowsItsDownFaceOnlyWhilePressedOverIt) {
    Seen up = Play(Shifted("TAB")); // focused, not pressed
    Seen down = Play("press 418 33");
    Seen draggedOff = Play("press 418 33\nmove 340 100");
    Seen draggedBack = Play("press 418 33\nmove 340 100\nmove 418 40");
    Seen spaceHeld = Play(Shifted("TAB") + "\ndown SPACE", "up SPACE");
    for (const Seen* seen : {&up, &down, &draggedOff, &draggedBack, &spaceHeld})
        ASSERT_EQ(seen->status, 0) << seen->stderrText;
    std::vector<uint8_t> upFace = Crop(up.shot, kHelloButton);
    std::vector<uint8_t> downFace = Crop(down.shot, kHelloButton);
    EXPECT_FALSE(downFace == upFace);
    EXPECT_TRUE(Crop(draggedOff.shot, kHelloButton) == upFace);
    EXPECT_TRUE(Crop(draggedBack.shot, kHelloButton) == downFace);
    EXPECT_TRUE(Crop(spaceHeld.shot, kHelloButton) == downFace);
}

TEST_F(Demo, TabMovesTheFocusAroundTheButtonsThatCanTakeIt) {
    struct Case {
        std::string steps;
        Control focused;
    };
    const Case cases[] = {
        {"", OK}, // the default control
        {"key TAB", CANCEL},
        {"key TAB\nkey TAB", DISSOLVE},                // past the disabled button
        {"key TAB\nkey TAB\nkey TAB", SOUND},          // past the image button
        {"key TAB\nkey TAB\nkey TAB\nkey TAB", HELLO}, // past the region, round
        {Shifted("TAB"), HELLO},
        {Shifted("TAB") + "\n" + Shifted("TAB"), SOUND},
        {"click 418 109", CANCEL},
        {"click 418 147", OK}, // a disabled button takes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Seen seen = Play(c.steps);
        ASSERT_EQ(seen.status, 0) << seen.stderrText;
        EXPECT_EQ(Focused(seen.dump), c.focused) << seen.dump;
    }
}

} // namespace

namespace {

// Every menu and dialog has closed again, and the demo is the active window.
void AllClosed(const Seen& seen) {
    EXPECT_EQ(seen.dump.find("\"class\": \"#32768\""), std::string::npos);
    EXPECT_EQ(seen.dump.find("MSEditBoxClass"), std::string::npos);
    EXPECT_NE(seen.dump.find("\"title\": \"ZOMRA Demo\", \"text\": \"ZOMRA Demo\", "
                             "\"visible\": true, \"enabled\": true, \"minimized\": false, "
                             "\"active\": true"),
              std::string::npos);
}

TEST_F(Demo, MenuChoicesByKeyboardAndMouseReachTheStatusLine) {
    // The bar lies above the client area (negative y); the File pop-up opens right under it,
    // over the client area, with its first item about 12 pixels down. A right click on the
    // panel under the picture reaches the window itself and opens the floating pop-up there.
    ExpectReports(
        {
            {"", "none"},
            {"key ALT\nkey DOWN\nkey RETURN", "dissolve"},
            {"key F10\nkey DOWN\nkey RETURN", "dissolve"},
            {"key ALT+F\nkey D", "dissolve"},
            {"click 15 -10\nclick 30 12", "dissolve"},
            {"press 15 -10\nmove 30 12\nrelease 30 12", "dissolve"}, // dragged down the menu
            {"click 15 -10\nclick 300 200", "none"},                 // a click outside closes it
            {"key ALT\nkey DOWN\nkey ESCAPE\nkey ESCAPE", "none"},
            {"key ALT+O\nkey S", "sound off"},
            {"key ALT+O\nkey DOWN\nkey RETURN\nkey ESCAPE\nkey ESCAPE",
             "none"}, // Network is grayed
            {"key ALT+O\nkey P\nkey F", "fast"},
            {"key ALT+N\nkey DOWN\nkey RETURN", "number 2"},
            {"key ALT+N\nkey RIGHT\nkey RETURN", "number 23"}, // the second column
            {"key ALT+N\nkey RIGHT\nkey LEFT\nkey DOWN\nkey RETURN", "number 2"},
            {"rclick 100 265\nclick 120 275", "pop-up hello"},
            {"rclick 100 265\nkey DOWN\nkey DOWN\nkey RETURN", "dissolve"},
            {"rclick 100 265\nkey ESCAPE", "none"},
        },
        "", AllClosed);
}

TEST_F(Demo, TheDumpListsTheBarAndTheOpenPopup) {
    Seen seen = Play("key ALT+O\nidle\ndump open.json\nkey ESCAPE\nkey ESCAPE");
    ASSERT_EQ(seen.status, 0) << seen.stderrText;
    // The bar with its states: a checked item, a grayed one, a column break (flags 0x40).
    for (const char* part : {"\"text\": \"&Options\", \"id\": 0, \"flags\": 16",
                             "\"text\": \"&Sound\", \"id\": 106, \"flags\": 8, \"separator\": "
                             "false, \"checked\": true, \"enabled\": true",
                             "\"text\": \"&Network\", \"id\": 107, \"flags\": 3",
                             "\"text\": \"23\", \"id\": 133, \"flags\": 64"})
        EXPECT_NE(seen.dump.find(part), std::string::npos) << part;
    // While it is open, the pop-up is a window of its own, over the demo, listing its items.
    std::string open = ReadWholeFile(session_.Dir() + "/open.json");
    size_t popup = open.find("\"class\": \"#32768\", \"title\": \"Options\"");
    ASSERT_NE(popup, std::string::npos);
    EXPECT_LT(popup, open.find("\"title\": \"ZOMRA Demo\""));
    EXPECT_NE(open.find("\"text\": \"S&peed\"", popup), std::string::npos);
}

TEST_F(Demo, TheChoiceDialogAnswersByMouseKeyboardAndEscape) {
    // File > Choose a colour... opens the dialog over the demo; it is the active window, so the
    // steps' points are its client points: the choices red, green and blue in rows at 72, 96
    // and 120, Cancel at (129, 83) and OK at (129, 118).
    ExpectReports(
        {
            {"key RETURN", "red"}, // OK without touching the choices
            {"click 40 96\nclick 129 118", "green"},
            {"click 40 96\nkey RETURN", "green"},
            {"key DOWN\nkey DOWN\nkey RETURN", "blue"},
            {"dblclick 40 120", "blue"}, // a double click also closes it
            {"key G\nkey RETURN", "green"},
            {"key ESCAPE", "none"},
            {"click 40 120\nclick 129 83", "none"},
        },
        "key ALT+F\nkey C\nidle\n", AllClosed);
}

TEST_F(Demo, TheTextInputDialogGivesBackWhatWasTypedOrNothing) {
    // File > Enter a name... starts with the name given last ("Visitor" at first), selected, so
    // that typing replaces it; OK lies at (260, 97) and Cancel at (260, 62) of the dialog.
    const std::string open = "key ALT+F\nkey E\nidle\n";
    ExpectReports(
        {
            {"key RETURN", "visitor"},
            {"type ANNA\nkey RETURN", "anna"},
            {"type ANNA\nclick 260 97", "anna"},
            {"type BOB\nkey ESCAPE", "none"},
            {"type BOB\nclick 260 62", "none"},
            // Reports are numbered, so a second report reads differently from a first.
            {"type ANNA\nkey RETURN\nidle\n" + open + "key RIGHT\ntype X\nkey RETURN", "annax"},
            {"type ANNA\nkey RETURN\nidle\n" + open + "type BOB\nkey ESCAPE", "none, second"},
        },
        open, AllClosed);
}

TEST_F(Demo, TheTextInputDialogNeverGivesBackMoreThanTheBufferHolds) {
    // The demo keeps the name in 40 bytes: 45 letters typed come back as 39.
    const std::string open = "key ALT+F\nkey E\nidle\n";
    Seen seen = Play(open + "type " + std::string(45, 'A') + "\nkey RETURN\nidle\n" + open +
                     "dump again.json\nkey ESCAPE");
    ASSERT_EQ(seen.status, 0) << seen.stderrText;
    std::string again = ReadWholeFile(session_.Dir() + "/again.json");
    EXPECT_NE(again.find("\"class\": \"MSEditBoxClass\", \"title\": \"\", \"text\": \"" +
                         std::string(39, 'a') + "\""),
              std::string::npos);
}

} // namespace
