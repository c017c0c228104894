// The media devices through the command interface: the natural end of a play and the notices of
// plays that do not reach it, the CD drive's tracks, door and damaged discs, the video device's
// window and frames, and wave sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "mcitest.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/mm/audio.h"
#include "platform/mm/videofile.h"
#include "platform/mm/videomap.h"
#include "platform/mm/videosound.h"
#include "platform/mm/wave.h"
#include "testmedia.h"

using platform::ClockNowMs;

namespace {

// Opens devices with media commands, lets time pass with RunFor and compares status answers and
// collected notices with what the media should give. A notice carries its code, device and arrival
// time, and the virtual clock lets many of those times be checked exactly. The CD tests replace
// the disc's cue sheet through Redo, either before opening the drive or while its door is open.
// The later tests go below the commands to the video decoder, the colour lookup and the sound
// track, using ffmpeg's output or a plain calculation as the reference.
const std::string kSong = "C:\\SONG.MID";

TEST_F(MciTest, AMidiFileEndsWithOneNoticeAtItsNaturalEnd) {
    MCIDEVICEID seq = Open("sequencer", kSong);
    ASSERT_NE(seq, 0);
    EXPECT_EQ(Status(seq, MCI_SEQ_STATUS_PORT), DWORD(MCI_SEQ_MAPPER));
    EXPECT_EQ(Status(seq, MCI_STATUS_LENGTH), 2000u);
    uint32_t start = ClockNowMs();
    ASSERT_EQ(Play(seq, MCI_NOTIFY), 0u);
    EXPECT_EQ(Status(seq, MCI_STATUS_MODE), DWORD(MCI_MODE_PLAY));
    RunFor(1000);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(Status(seq, MCI_STATUS_POSITION), 1000u);
    // Runs to 4000 ms in all, twice the song's length, so a repeated notice would show up in the
    // count.
    RunFor(3000);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices_[0].device, seq);
    EXPECT_EQ(notices_[0].at - start, 2000u);
    EXPECT_EQ(Status(seq, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
}

TEST_F(MciTest, PlaysThatDoNotReachTheirEndSayWhy) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, which lets them convert to plain function pointers; the
        // fixture is handed over as an argument for the case that starts another play.
        void (*interrupt)(MciTest*, MCIDEVICEID);
        WPARAM code;
    };
    const Case cases[] = {
        {"stop", [](MciTest*, MCIDEVICEID id) { mciSendCommand(id, MCI_STOP, 0, nullptr); },
         MCI_NOTIFY_ABORTED},
        {"seek",
         [](MciTest*, MCIDEVICEID id) {
             MCI_SEEK_PARMS s{};
             mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START, &s);
         },
         MCI_NOTIFY_ABORTED},
        {"close", [](MciTest*, MCIDEVICEID id) { mciSendCommand(id, MCI_CLOSE, 0, nullptr); },
         MCI_NOTIFY_ABORTED},
        {"a play with a notice of its own",
         [](MciTest* t, MCIDEVICEID id) { t->Play(id, MCI_NOTIFY | MCI_FROM | MCI_TO, 0, 100); },
         MCI_NOTIFY_SUPERSEDED},
    };
    for (const Case& c : cases) {
        notices_.clear();
        MCIDEVICEID seq = Open("sequencer", kSong);
        ASSERT_EQ(Play(seq, MCI_NOTIFY), 0u);
        RunFor(500);
        c.interrupt(this, seq);
        // The interrupted play had 1500 ms left, so 3000 ms is enough to expose one that went on
        // regardless. In the superseding case the first notice comes at 500 ms and the second at
        // 600, because the new play covers positions 0 to 100.
        RunFor(3000);
        ASSERT_GE(notices_.size(), 1u) << c.what;
        EXPECT_EQ(notices_[0].code, c.code) << c.what;
        // Only the superseding play may end successfully, and at its own end.
        for (size_t i = 1; i < notices_.size(); ++i)
            EXPECT_EQ(notices_[i].at, notices_[0].at + 100) << c.what;
        // In the close case the device is already gone; the result is ignored, so the same
        // clean-up serves every row.
        mciSendCommand(seq, MCI_CLOSE, 0, nullptr);
    }
}

TEST_F(MciTest, PauseKeepsThePlaysNoticeUntilResumedPlayEnds) {
    MCIDEVICEID seq = Open("sequencer", kSong);
    uint32_t start = ClockNowMs();
    ASSERT_EQ(Play(seq, MCI_NOTIFY), 0u);
    RunFor(500);
    ASSERT_EQ(mciSendCommand(seq, MCI_PAUSE, 0, nullptr), 0u);
    EXPECT_EQ(Status(seq, MCI_STATUS_MODE), DWORD(MCI_MODE_PAUSE));
    // The pause outlasts the whole song, so an end still timed from the first start would give a
    // notice here.
    RunFor(5000);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(Status(seq, MCI_STATUS_POSITION), 500u);
    ASSERT_EQ(mciSendCommand(seq, MCI_RESUME, 0, nullptr), 0u);
    RunFor(3000);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, MCI_NOTIFY_SUCCESSFUL);
    // 500 ms played, 5000 paused and the remaining 1500 played make 7000.
    EXPECT_EQ(notices_[0].at - start, 7000u);
    // The play has ended and nothing is paused, so there is nothing to resume.
    EXPECT_EQ(mciSendCommand(seq, MCI_RESUME, 0, nullptr), DWORD(MCIERR_NONAPPLICABLE_FUNCTION));
}

TEST_F(MciTest, OpeningRefusesWhatCannotPlay) {
    testmedia::WriteFile(Files() + "/bad.mid", "MThd\0\0\0\6\0\1\0\1\1\xE0MTrk\0\0\1\0");
    testmedia::WriteFile(Files() + "/notes.txt", "hello");
    testmedia::WriteFile(Files() + "/broken.avi", "RIFF\x10\0\0\0AVI LIST");
    // With a null type the device is chosen by the file's extension. That is why NOTES.TXT gives
    // an extension error there, but an invalid file when the sequencer is named outright.
    const struct {
        const char* type;
        const char* element;
        MCIERROR error;
    } cases[] = {
        {"sequencer", "C:\\MISSING.MID", MCIERR_FILE_NOT_FOUND},
        {"sequencer", "C:\\BAD.MID", MCIERR_INVALID_FILE},
        {"sequencer", "C:\\NOTES.TXT", MCIERR_INVALID_FILE},
        {"sequencer", "", MCIERR_FILENAME_REQUIRED},
        {"avivideo", "C:\\BROKEN.AVI", MCIERR_INVALID_FILE},
        {nullptr, "C:\\NOTES.TXT", MCIERR_EXTENSION_NOT_FOUND},
        {"waveaudio2", "", MCIERR_INVALID_DEVICE_NAME},
    };
    for (const auto& c : cases) {
        MCIERROR e = 0;
        EXPECT_EQ(Open(c.type, c.element, &e), 0) << c.element;
        // The type may be null, and streaming a null character pointer is undefined, hence the
        // replacement text.
        EXPECT_EQ(e, c.error) << (c.type ? c.type : "") << " " << c.element;
    }
    EXPECT_EQ(mciSendCommand(4321, MCI_PLAY, 0, nullptr), DWORD(MCIERR_INVALID_DEVICE_ID));
}

// ---- the CD drive ---------------------------------------------------------------------------

TEST_F(MciTest, TheDiscsTracksComeFromItsCueSheet) {
    MCIDEVICEID cd = Open("cdaudio", "");
    ASSERT_NE(cd, 0);
    EXPECT_EQ(Status(cd, MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    ASSERT_EQ(SetFormat(cd, MCI_FORMAT_TMSF), 0u);
    // Lengths in minutes, seconds and frames; starts as track positions.
    const DWORD lengths[] = {MCI_MAKE_MSF(0, 1, 0), MCI_MAKE_MSF(0, 1, 37), MCI_MAKE_MSF(0, 0, 37)};
    // Tracks count from 1 and the array from 0. A second has 75 CD frames, so 37 frames are about
    // 493 ms and the middle track lasts about 1493 ms; the play times in the next test follow from
    // these lengths.
    for (DWORD t = 1; t <= 3; ++t) {
        MCI_STATUS_PARMS p{};
        p.dwItem = MCI_STATUS_LENGTH;
        p.dwTrack = t;
        // The track flag makes dwTrack count; without it the question would be about the length of
        // the whole disc.
        ASSERT_EQ(mciSendCommand(cd, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, &p), 0u);
        EXPECT_EQ(p.dwReturn, lengths[t - 1]) << "track " << t;
    }
    EXPECT_EQ(Status(cd, MCI_STATUS_MEDIA_PRESENT), DWORD(TRUE));
}

TEST_F(MciTest, ATrackPlaysToTheStartOfTheNextAndTheLastToTheEndOfTheDisc) {
    MCIDEVICEID cd = Open("cdaudio", "");
    ASSERT_EQ(SetFormat(cd, MCI_FORMAT_TMSF), 0u);
    uint32_t start = ClockNowMs();
    // In this format the track is the lowest byte, so a bare 2 means the very start of track 2.
    // The end position 3 is the start of track 3, which leaves exactly track 2 to play.
    ASSERT_EQ(Play(cd, MCI_NOTIFY | MCI_FROM | MCI_TO, 2, 3), 0u);
    RunFor(1000);
    EXPECT_EQ(Status(cd, MCI_STATUS_CURRENT_TRACK), 2u);
    DWORD pos = Status(cd, MCI_STATUS_POSITION);
    // Positions count within the track: one second after the start, the answer is track 2, second
    // 1, not the time from the start of the disc.
    EXPECT_EQ(MCI_TMSF_TRACK(pos), 2);
    EXPECT_EQ(MCI_TMSF_SECOND(pos), 1);
    RunFor(2000);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_NEAR(double(notices_[0].at - start), 1500.0, 14.0); // one CD frame
    notices_.clear();

    start = ClockNowMs();
    // With no end given, the play runs to the end of the disc, here the 37 frames of track 3. The
    // tolerance of 14 ms covers one frame of 13.3 ms.
    ASSERT_EQ(Play(cd, MCI_NOTIFY | MCI_FROM, 3), 0u);
    RunFor(2000);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NEAR(double(notices_[0].at - start), 500.0, 14.0);
    EXPECT_EQ(Status(cd, MCI_STATUS_CURRENT_TRACK), 3u);
    EXPECT_EQ(Play(cd, MCI_FROM, 4), DWORD(MCIERR_OUTOFRANGE));
}

TEST_F(MciTest, TheDoorTakesTheDiscAwayAndClosingItReadsTheDiscAgain) {
    MCIDEVICEID cd = Open("cdaudio", "");
    ASSERT_EQ(SetFormat(cd, MCI_FORMAT_TMSF), 0u);
    ASSERT_EQ(Play(cd, MCI_NOTIFY | MCI_FROM, 1), 0u);
    MCI_SET_PARMS set{};
    ASSERT_EQ(mciSendCommand(cd, MCI_SET, MCI_SET_DOOR_OPEN, &set), 0u);
    EXPECT_EQ(Status(cd, MCI_STATUS_MODE), DWORD(MCI_MODE_OPEN));
    EXPECT_EQ(Status(cd, MCI_STATUS_MEDIA_PRESENT), DWORD(FALSE));
    MCIERROR e = 0;
    Status(cd, MCI_STATUS_NUMBER_OF_TRACKS, &e);
    EXPECT_EQ(e, DWORD(MCIERR_DEVICE_NOT_READY));
    EXPECT_EQ(Play(cd, MCI_FROM, 1), DWORD(MCIERR_DEVICE_NOT_READY));
    // Longer than the whole disc of about three seconds, so a play that carried on behind the open
    // door would have reported success by now. Silence and an unsuccessful notice are both
    // accepted.
    RunFor(4000);
    EXPECT_TRUE(notices_.empty() || notices_[0].code != MCI_NOTIFY_SUCCESSFUL);

    // Another disc goes in while the door is open.
    Redo("FILE b.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    ASSERT_EQ(mciSendCommand(cd, MCI_SET, MCI_SET_DOOR_CLOSED, &set), 0u);
    // One track instead of the earlier three shows that the cue sheet was read again when the door
    // closed.
    EXPECT_EQ(Status(cd, MCI_STATUS_NUMBER_OF_TRACKS), 1u);
    EXPECT_EQ(Status(cd, MCI_STATUS_MODE), DWORD(MCI_MODE_STOP));
}

TEST_F(MciTest, ADamagedOrMissingDiscRefusesToPlay) {
    // The out-of-order sheet begins with track 2, and the overlapping one starts its second track
    // at frame 10, before the first track's start at one second.
    const struct {
        const char* what;
        const char* cue; // null: no cue sheet at all
        MCIERROR error;
    } cases[] = {
        {"no disc", nullptr, MCIERR_DEVICE_NOT_READY},
        {"missing file", "FILE gone.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         MCIERR_INVALID_FILE},
        {"out of order", "FILE a.wav WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
         MCIERR_INVALID_FILE},
        {"overlapping",
         "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:01:00\nTRACK 02 AUDIO\nINDEX 01 00:00:10\n",
         MCIERR_INVALID_FILE},
        {"start past the file", "FILE b.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:09:00\n",
         MCIERR_INVALID_FILE},
        {"not CD audio", "FILE disc.cue WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         MCIERR_INVALID_FILE},
    };
    for (const auto& c : cases) {
        Redo(c.cue);
        MCIDEVICEID cd = Open("cdaudio", "");
        // Opening the drive succeeds whatever the disc is like; the error appears at the first
        // command that needs the tracks.
        ASSERT_NE(cd, 0) << c.what;
        MCIERROR e = 0;
        Status(cd, MCI_STATUS_NUMBER_OF_TRACKS, &e);
        EXPECT_EQ(e, c.error) << c.what;
        MCI_SEEK_PARMS seek{};
        seek.dwTo = 1;
        EXPECT_EQ(mciSendCommand(cd, MCI_SEEK, MCI_TO, &seek), c.error) << c.what;
        EXPECT_EQ(Play(cd, MCI_NOTIFY), c.error) << c.what;
        EXPECT_EQ(Status(cd, MCI_STATUS_MODE), DWORD(MCI_MODE_NOT_READY)) << c.what;
        mciSendCommand(cd, MCI_CLOSE, 0, nullptr);
    }
    // Lets time pass so that a late notice could arrive: a refused play must not send one, even
    // though it asked for it.
    RunFor(100);
    EXPECT_TRUE(notices_.empty());
}

// ---- video ------------------------------------------------------------------------------------

TEST_F(MciTest, AVideoPlaysInAChildWindowAndEndsAtItsDuration) {
    MCI_DGV_OPEN_PARMS open{};
    open.lpstrElementName = "C:\\CLIP.AVI";
    open.dwStyle = WS_CHILD;
    open.hWndParent = wnd_;
    // The flags say which fields of the structure count: the file name, the parent window and the
    // window style.
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS,
                             &open),
              0u);
    MCIDEVICEID v = open.wDeviceID;
    HWND child = HWND(Status(v, MCI_DGV_STATUS_HWND));
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), wnd_);
    EXPECT_FALSE(IsWindowVisible(child));
    MCI_DGV_WINDOW_PARMS show{};
    show.nCmdShow = SW_SHOW;
    ASSERT_EQ(mciSendCommand(v, MCI_WINDOW, MCI_DGV_WINDOW_STATE, &show), 0u);
    // A child window counts as visible only when its parents are shown too, so both the device's
    // window and the test's window have to be shown before the check.
    ShowWindow(wnd_, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    MCI_DGV_RECT_PARMS where{};
    ASSERT_EQ(mciSendCommand(v, MCI_WHERE, MCI_DGV_WHERE_SOURCE, &where), 0u);
    EXPECT_EQ(where.rc.right, 64);
    EXPECT_EQ(where.rc.bottom, 48);
    EXPECT_EQ(Status(v, MCI_STATUS_LENGTH), 1000u);

    uint32_t start = ClockNowMs();
    ASSERT_EQ(Play(v, MCI_NOTIFY), 0u);
    RunFor(2000);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices_[0].at - start, 1000u);
    // Back at the start, a second play ends as the first did.
    MCI_SEEK_PARMS seek{};
    ASSERT_EQ(mciSendCommand(v, MCI_SEEK, MCI_SEEK_TO_START, &seek), 0u);
    EXPECT_EQ(Status(v, MCI_STATUS_POSITION), 0u);
    ASSERT_EQ(mciSendCommand(v, MCI_CLOSE, 0, nullptr), 0u);
    // The window belongs to the device and goes away with it, so a handle kept from before the
    // close is no longer valid.
    EXPECT_FALSE(IsWindow(child));
}

// Frames show as ffmpeg's own conversion to 24-bit colour gives them, whatever the codec's pixels:
// full-range 4:4:4 (the fixture's MJPEG clip, which goes through planes), 4:2:0 of an odd size,
// 4:2:2, 15-bit RGB; converted whole or band by band.
TEST_F(MciTest, DecodedFramesMatchFfmpegsOwnDecoding) {
    struct Clip {
        const char* name;
        const char* source; // ffmpeg's test source, then its options for the file
        const char* make;
    };
    // Random values make neighbouring pixels differ strongly, so a wrong rule for spreading the
    // subsampled colour shows at once where a flat picture would hide it.
    const char kNoise[] = ",geq=random(1)*255:random(3)*255:random(2)*255";
    const Clip clips[] = {
        {"clip.avi", nullptr, nullptr},
        {"noise420.avi", "nullsrc=size=97x61:rate=10", "-pix_fmt yuv420p -c:v mpeg4 -q:v 2"},
        {"noise422.avi", "nullsrc=size=96x60:rate=10", "-pix_fmt yuv422p -c:v huffyuv"},
        {"noise444.avi", "nullsrc=size=97x61:rate=10", "-pix_fmt yuv444p -c:v ffvhuff"},
        {"bars555.avi", "testsrc=size=96x60:rate=10", "-c:v msvideo1"},
    };
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        std::string clip = Files() + "/" + c.name;
        if (c.make) {
            // The source is read only for clips that are made here, because it is null for the
            // fixture's own clip. The test pattern keeps its own picture, and only the empty
            // source gets the noise.
            std::string source = c.source;
            if (source.rfind("nullsrc", 0) == 0) source += kNoise;
            ASSERT_TRUE(testmedia::Run("ffmpeg -nostdin -y -v error -f lavfi -i '" + source +
                                       "' -t 0.3 " + c.make + " '" + clip + "'"));
        }
        std::string expected = testmedia::FfmpegFirstFrame(clip);
        // The whole frame at once, and in bands of 6 rows (which subsampled colour rounds).
        for (int bandRows : {0, 6}) {
            SCOPED_TRACE(bandRows ? "in bands" : "whole");
            // Opened anew for each mode, so the band run does not start from a frame that the
            // whole-frame run has already converted.
            auto file = platform::VideoFile::Open(clip, nullptr);
            ASSERT_TRUE(file);
            ASSERT_TRUE(file->FrameAt(0));
            int w = file->Width(), h = file->Height();
            ASSERT_EQ(expected.size(), size_t(w) * h * 3);
            if (bandRows) {
                // Each band must start where the previous one stopped and the last must end at the
                // frame's height, so no row is missed or given twice. Band heights are not
                // checked, since subsampled colour may round them.
                int next = 0, bands = 0;
                file->ConvertInBands(bandRows,
                                     [&](const platform::VideoPicture&, int first, int rows) {
                                         EXPECT_EQ(first, next);
                                         next = first + rows;
                                         ++bands;
                                     });
                EXPECT_EQ(next, h);
                EXPECT_GT(bands, 1);
            }
            platform::VideoPicture p = file->Picture();
            long differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The offset goes by the picture's own stride and step, so the comparison
                    // works for interleaved pixels and separate planes alike. The reference is
                    // tightly packed at three bytes a pixel.
                    size_t at = y * p.stride + size_t(x) * p.step;
                    const char* want = &expected[size_t(y * w + x) * 3];
                    // The reference bytes are plain chars, which may be signed: 200 would read as
                    // -56 and never match without the cast. Differences are summed so that a bad
                    // frame gives one failure, not thousands.
                    differ += (p.red[at] != uint8_t(want[0])) + (p.green[at] != uint8_t(want[1])) +
                              (p.blue[at] != uint8_t(want[2]));
                }
            EXPECT_EQ(differ, 0);
            if (!bandRows) continue;
            // Bands of later frames go through a buffer of their own: the next frame, band by
            // band, as the whole of it shows.
            ASSERT_TRUE(file->FrameAt(100));
            std::vector<uint8_t> banded(size_t(w) * h * 3), all(banded.size());
            // Copies pixels into packed three-byte form, so pictures with different strides or
            // layouts can be compared as plain vectors.
            auto keep = [w](const platform::VideoPicture& q, int rows, uint8_t* out) {
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < w; ++x) {
                        size_t at = y * q.stride + size_t(x) * q.step;
                        uint8_t* o = out + (size_t(y) * w + x) * 3;
                        o[0] = q.red[at], o[1] = q.green[at], o[2] = q.blue[at];
                    }
            };
            file->ConvertInBands(bandRows,
                                 [&](const platform::VideoPicture& q, int first, int rows) {
                                     // The picture handed over begins at the band's own first row,
                                     // so the band's place in the frame goes into the output
                                     // address: row 6 of a 97-pixel frame starts at byte 1746.
                                     keep(q, rows, &banded[size_t(first) * w * 3]);
                                 });
            keep(file->Picture(), h, all.data());
            EXPECT_EQ(banded, all);
        }
    }
    auto file = platform::VideoFile::Open(Files() + "/clip.avi", nullptr);
    ASSERT_TRUE(file);
    // Frames follow at a tenth of a second; a position shows the frame before it.
    ASSERT_TRUE(file->FrameAt(0));
    EXPECT_EQ(file->NextFrameMs(), 100u);
    ASSERT_TRUE(file->FrameAt(250));
    EXPECT_EQ(file->FrameMs(), 200u);
    // Goes back from 200 ms, so the decoder must be able to return to an earlier frame as well as
    // move forward.
    ASSERT_TRUE(file->FrameAt(50));
    EXPECT_EQ(file->FrameMs(), 0u);
}

// The vector paths of the colour lookup and the plain ones give every pixel the entry of its
// 15-bit colour, for interleaved pixels, for planes and for another layout, on rows of any width
// and in the last entry too, and read and write nothing beyond the frame.
TEST(VideoColorLookup, EveryPathGivesEachPixelItsColoursEntry) {
    // The fixed seed gives the same table and pixels on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> table(platform::kVideoColorTableSize);
    for (uint8_t& e : table)
        e = uint8_t(rng());
    enum Layout { Interleaved, Planes, BlueFirstOfFour };
    // The widths include 1 and 7, too short for a wide group of pixels, and 31, 32 and 33 around a
    // power of two, so left-over pixels at the end of a row are exercised along with full groups.
    for (Layout layout : {Interleaved, Planes, BlueFirstOfFour})
        for (int w : {1, 7, 31, 32, 33, 64, 100, 645}) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", width " << w);
            const int h = 3;
            const int step = layout == Interleaved ? 3 : layout == Planes ? 1 : 4;
            // Rows carry 12 spare bytes in the source and 5 in the output, so code that took the
            // width for the distance between rows would go wrong from the second row on.
            const size_t stride = size_t(w) * step + 12, pitch = size_t(w) + 5;
            // The buffer below leaves out the last row's padding: for 7 interleaved pixels the
            // stride is 33, three rows take 99 bytes and the buffer has 87.
            const size_t plane = stride * h;
            // The frame ends the buffer: a read beyond it is one beyond the buffer.
            std::vector<uint8_t> src(layout == Planes ? 3 * plane - 12 : plane - 12);
            for (uint8_t& b : src)
                b = uint8_t(rng());
            const size_t red = layout == Interleaved ? 0 : layout == Planes ? 0 : 2;
            const size_t green = layout == Planes ? plane : 1;
            const size_t blue = layout == Interleaved ? 2 : layout == Planes ? 2 * plane : 0;
            // The picture points into the source buffer, so the white row written next is seen
            // through it, and the buffer must not be resized from here on.
            const platform::VideoPicture p{&src[red], &src[green], &src[blue], step, stride};
            // The middle row white: the table's last entry.
            for (int x = 0; x < w; ++x)
                for (const uint8_t* c : {p.red, p.green, p.blue})
                    src[size_t(c - src.data()) + stride + size_t(x) * step] = 0xFF;
            // Both outputs start with the same fill byte, so the whole-buffer comparison also
            // catches writes into the gaps between rows.
            std::vector<uint8_t> want(pitch * h, 0xA5);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    size_t at = y * stride + size_t(x) * step;
                    // Each colour keeps its top five bits. Red 200, green 100 and blue 50 become
                    // 25, 12 and 6, and the entry is 25 * 1024 + 12 * 32 + 6 = 25990; white gives
                    // 32767, the last one.
                    want[y * pitch + size_t(x)] = table[size_t(p.red[at] >> 3) << 10 |
                                                        (p.green[at] >> 3) << 5 | p.blue[at] >> 3];
                }
            for (auto path : {platform::VideoMapPath::Fastest, platform::VideoMapPath::Plain}) {
                std::vector<uint8_t> got(pitch * h, 0xA5);
                platform::MapVideoFrame(p, w, h, table.data(), got.data(), pitch, path);
                EXPECT_EQ(got, want)
                    << (path == platform::VideoMapPath::Plain ? "plain" : "fastest");
            }
        }
}

// ---- wave sounds --------------------------------------------------------------------------

TEST_F(MciTest, WaveSoundsPlayLoopAndStop) {
    // Starts as true so that the check after the first sound proves the call wrote false into it.
    bool loops = true;
    EXPECT_TRUE(sndPlaySound("C:\\BEEP.WAV", SND_ASYNC));
    EXPECT_NE(platform::AudioCurrentWave(&loops), "");
    EXPECT_FALSE(loops);
    RunFor(300);
    EXPECT_EQ(platform::AudioCurrentWave(nullptr), "") << "a sound played once ends by itself";
    EXPECT_TRUE(sndPlaySound("C:\\BEEP.WAV", SND_ASYNC | SND_LOOP));
    // Much longer than the 300 ms in which the single play ended, so a sound still present here
    // has been repeated.
    RunFor(1000);
    EXPECT_NE(platform::AudioCurrentWave(&loops), "");
    EXPECT_TRUE(loops);
    // While the looping sound holds the device, a request that may not interrupt it is refused. A
    // null name then stops the loop without starting anything.
    EXPECT_FALSE(sndPlaySound("C:\\BEEP.WAV", SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(sndPlaySound(nullptr, SND_ASYNC));
    EXPECT_EQ(platform::AudioCurrentWave(nullptr), "");
    EXPECT_FALSE(sndPlaySound("C:\\MISSING.WAV", SND_ASYNC));
    EXPECT_FALSE(sndPlaySound("C:\\SONG.MID", SND_ASYNC));
    uint32_t before = ClockNowMs();
    // The synchronous form returns only after the sound is over, so the clock must have moved on
    // by at least 250 ms during the call.
    EXPECT_TRUE(sndPlaySound("C:\\BEEP.WAV", SND_SYNC));
    EXPECT_GE(ClockNowMs() - before, 250u);
}

} // namespace

namespace {

TEST(VideoSoundTrack, DecodesAsFfmpegDoesFromTheStartAndFromAPlace) {
    char tmpl[] = "/tmp/vsoundXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl, clip = dir + "/talk.avi", raw = dir + "/talk.raw";
    // The track is made at 22050 samples a second, while the reference below is stereo at 44100,
    // so the comparison covers the rate conversion as well as the decoding.
    ASSERT_TRUE(testmedia::Run("ffmpeg -nostdin -y -f lavfi -i testsrc=size=32x24:rate=10 -f lavfi "
                               "-i sine=frequency=440:sample_rate=22050 -t 1 -c:v mjpeg -c:a "
                               "pcm_s16le '" +
                               clip + "'"));
    ASSERT_TRUE(testmedia::Run("ffmpeg -nostdin -y -i '" + clip + "' -f s16le -ac 2 -ar 44100 '" +
                               raw + "'"));
    std::string bytes = testmedia::ReadFile(raw);
    // Points into the bytes read above, which therefore have to stay alive and unchanged for the
    // whole test.
    const int16_t* want = reinterpret_cast<const int16_t*>(bytes.data());
    // A frame is two channels of two bytes each.
    size_t wantFrames = bytes.size() / 4;
    ASSERT_GE(wantFrames, 44000u);
    auto sound = platform::VideoSound::Open(clip);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(platform::VideoSound::Open(MciTest::Files() + "/clip.avi")) << "no sound track";

    const struct {
        uint32_t fromMs;
        size_t frames;
    } cases[] = {{0, 44100}, {500, 22050}};
    for (const auto& c : cases) {
        // Room for 100 frames more than the play holds, so that the rendering is asked to go past
        // its end.
        std::vector<int16_t> got(2 * (c.frames + 100), 0);
        sound->Start(c.fromMs, 1000);
        sound->Render(got.data(), c.frames + 100);
        // For a start at 500 ms the reference is entered at frame 22050, which leaves the other
        // 22050 frames of the one-second play.
        size_t first = size_t(c.fromMs) * 44100 / 1000;
        int worst = 0;
        // Runs over single samples, two to a frame, within what both sides hold, and leaves out
        // the very last frame. Differences of up to 2 steps are allowed for rounding.
        for (size_t i = 0; i < 2 * std::min(c.frames, wantFrames - first) - 2; ++i)
            worst = std::max(worst, std::abs(got[i] - want[2 * first + i]));
        EXPECT_LE(worst, 2) << "from " << c.fromMs;
        // Nothing past the end of the play.
        EXPECT_EQ(got[2 * c.frames + 50], 0) << "from " << c.fromMs;
    }
    testmedia::Run("rm -rf '" + dir + "'");
}

} // namespace
