// The demonstration's controls page played by scripts: what its controls hold and show by the
// dump, hot keys and clicks reaching their reports, the alert box's answer, and the file dialog
// opening a real file through a drive letter and asking before a file is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "session.h"

namespace {

// C in the main window opens the controls page.
const char kOpenPage[] = "idle\nkey C\nidle\n";

class ControlsPage : public testing::Test {
  protected:
    // Plays `steps` on the open page, then dumps the windows into state.json.
    std::string Play(const std::string& steps, const std::vector<std::string>& env = {}) {
        std::remove((session_.Dir() + "/state.json").c_str());
        SessionOutcome out = session_.Run(DEMO_PATH, {},
                                          kOpenPage + steps +
                                              "\nidle\ndump state.json\nclose \"ZOMRA Controls\"\n"
                                              "idle\nclose \"ZOMRA Demo\"\n",
                                          env);
        EXPECT_EQ(out.status, 0) << out.stderrText;
        return ReadWholeFile(session_.Dir() + "/state.json");
    }
    // The dump's entry of the window whose text starts with `text`, up to its children.
    static std::string Entry(const std::string& dump, const std::string& text) {
        size_t at = dump.find("\"text\": \"" + text);
        if (at == std::string::npos) return std::string();
        size_t end = dump.find("\"children\"", at);
        return dump.substr(at, end - at);
    }
    static bool Has(const std::string& s, const std::string& part) {
        return s.find(part) != std::string::npos;
    }

    ToolSession session_;
};

TEST_F(ControlsPage, DumpShowsStatesItemsAndSelections) {
    std::string dump = Play("");
    EXPECT_TRUE(Has(Entry(dump, "Sound effects"), "\"checked\": true"));
    EXPECT_TRUE(Has(Entry(dump, "Music"), "\"checked\": false"));
    EXPECT_TRUE(Has(Entry(dump, "Normal"), "\"checked\": true"));
    EXPECT_TRUE(Has(Entry(dump, "Easy"), "\"checked\": false"));
    EXPECT_TRUE(Has(dump, "\"items\": [\"Mercury\", \"Venus\", \"Earth\""));
    EXPECT_TRUE(Has(dump, "\"selection\": 2"));
    EXPECT_TRUE(Has(Entry(dump, "Red"), "\"items\": [\"Red\", \"Green\""));
    EXPECT_TRUE(Has(Entry(dump, "Sound effects"), "\"focus\": true"));
}

TEST_F(ControlsPage, HotKeysClicksAndTypingReachTheirReports) {
    const struct {
        std::string steps;
        std::string report;
    } kCases[] = {
        {"key M", "1. Music is on."},
        {"key H", "1. Level Hard was chosen."},
        {"key TAB\nkey TAB\nkey DOWN", "1. Level Hard was chosen."}, // Nightmare is disabled
        {"click 300 80", "1. The list's selection is Mars."},
        {"click 440 64\nkey END\ntype 2", "1. The name is now \\\"Player2\\\"."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.steps);
        std::string dump = Play(c.steps);
        EXPECT_FALSE(Entry(dump, c.report).empty()) << dump;
    }
}

TEST_F(ControlsPage, AlertBoxAnswersNo) {
    std::string dump = Play("click 66 334\nidle\nkey TAB\nkey RETURN");
    EXPECT_FALSE(Entry(dump, "1. The alert box answered No.").empty()) << dump;
}

TEST_F(ControlsPage, FileDialogOpensThroughADriveAndAsksBeforeReplacing) {
    const std::string drive = session_.Dir() + "/drive";
    mkdir(drive.c_str(), 0755);
    mkdir((drive + "/Docs").c_str(), 0755);
    FILE* f = fopen((drive + "/Docs/ReadMe.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("hello\n", f);
    fclose(f);
    const std::vector<std::string> env = {"ZOMRA_DRIVES=D=" + drive};
    // Into the folder by name, then the file from the list.
    std::string dump =
        Play("click 170 334\nidle\ntype docs\nkey RETURN\nkey TAB\nkey DOWN\nkey RETURN", env);
    EXPECT_FALSE(Entry(dump, "1. Opened D:\\\\Docs\\\\ReadMe.txt (6 bytes).").empty()) << dump;
    // The save dialog asks about the file that is there; Yes takes the name.
    std::remove((session_.Dir() + "/asked.json").c_str());
    dump = Play("click 274 334\nidle\ntype docs\nkey RETURN\nkey TAB\nkey DOWN\nkey RETURN\n"
                "idle\ndump asked.json\nkey RETURN",
                env);
    std::string asked = ReadWholeFile(session_.Dir() + "/asked.json");
    EXPECT_TRUE(Has(asked, "already exists")) << asked;
    EXPECT_FALSE(Entry(dump, "1. Would save as D:\\\\Docs\\\\ReadMe.txt.").empty()) << dump;
}

} // namespace
