// The "avivideo" device: a video file decoded with FFmpeg and shown in a playback window of its
// own, a child of the window the program names. On the palette display frames are mapped onto
// that window's palette; on the true-colour display they go out in colours of their own.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/dibrows.h"
#include "platform/gdi/gdi.h"
#include "platform/mm/mcidevice.h"
#include "platform/mm/videofile.h"
#include "platform/mm/videomap.h"
#include "platform/mm/videosound.h"
#include "platform/user/user.h"

namespace platform {

namespace {

const char kPlaybackClass[] = "AVIPlaybackWindow";

LRESULT PlaybackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

bool RegisterPlaybackClass() {
    WNDCLASS probe;
    if (GetClassInfo(0, kPlaybackClass, &probe)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = PlaybackProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = kPlaybackClass;
    return RegisterClass(&wc) != 0;
}

// The 8-bit DIB a frame goes out as: its header and either 256 palette indices (palette
// display) or 256 colours (true colour), then the pixels.
struct FrameDib {
    BITMAPINFOHEADER header;
    union {
        WORD indices[256];
        RGBQUAD colors[256];
    };
};

class Video : public MciDevice {
  public:
    Video(std::unique_ptr<VideoFile> file, std::string path, HWND window)
        : file_(std::move(file)), path_(std::move(path)), window_(window) {
        SetWindowLong(window_, 0, reinterpret_cast<LONG_PTR>(this));
        int w = file_->Width(), h = file_->Height();
        pixels_.assign(size_t((w + 3) & ~3) * h, 0);
        memset(&dib_, 0, sizeof dib_);
        dib_.header.biSize = sizeof(BITMAPINFOHEADER);
        dib_.header.biWidth = w;
        dib_.header.biHeight = -h;
        dib_.header.biPlanes = 1;
        dib_.header.biBitCount = 8;
        dib_.header.biClrUsed = 256;
    }
    ~Video() override {
        StopOutput();
        if (IsWindow(window_)) {
            SetWindowLong(window_, 0, 0);
            DestroyWindow(window_);
        }
    }

    uint32_t LengthMs() const override { return file_->DurationMs(); }

    // The sound track is opened on the first play that can be heard.
    void StartOutput(uint32_t fromMs, uint32_t toMs) override {
        StopOutput();
        if (!AudioAvailable()) return;
        if (!soundTried_) {
            soundTried_ = true;
            sound_ = VideoSound::Open(path_);
        }
        if (!sound_) return;
        sound_->Start(fromMs, toMs);
        AudioAttach(sound_.get());
        soundAttached_ = true;
    }
    void StopOutput() override {
        if (soundAttached_) AudioDetach(sound_.get());
        soundAttached_ = false;
    }

    void ShowPosition(uint32_t ms) override {
        uint32_t before = file_->FrameMs();
        if (!file_->FrameAt(ms)) return;
        if (file_->FrameMs() != before || !shown_) Present(false);
    }
    uint32_t NextPositionDue(uint32_t) const override { return file_->NextFrameMs(); }

    MCIERROR Status(DWORD, MCI_STATUS_PARMS* p, uint32_t, DWORD) override {
        if (p->dwItem != MCI_DGV_STATUS_HWND) return MCIERR_UNSUPPORTED_FUNCTION;
        p->dwReturn = window_;
        return 0;
    }

    MCIERROR Other(UINT command, DWORD flags, void* param) override {
        switch (command) {
        case MCI_WINDOW: {
            auto* p = static_cast<MCI_DGV_WINDOW_PARMS*>(param);
            if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
            if (flags & MCI_DGV_WINDOW_STATE) ShowWindow(window_, p->nCmdShow);
            return 0;
        }
        case MCI_WHERE: {
            auto* p = static_cast<MCI_DGV_RECT_PARMS*>(param);
            if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
            // Rectangles of this command hold a width and a height in place of right and bottom.
            if (flags & MCI_DGV_WHERE_WINDOW) {
                RECT r;
                GetWindowRect(window_, &r);
                POINT at{r.left, r.top};
                if (HWND parent = GetParent(window_)) ScreenToClient(parent, &at);
                p->rc = RECT{at.x, at.y, int16_t(r.right - r.left), int16_t(r.bottom - r.top)};
            } else {
                p->rc = RECT{0, 0, int16_t(file_->Width()), int16_t(file_->Height())};
            }
            return 0;
        }
        case MCI_REALIZE:
            background_ = (flags & MCI_DGV_REALIZE_BKGD) != 0;
            Present(true);
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    // Draws the frame into the playback window; `realize` realises the palette first.
    void Present(bool realize, HDC paintDC = 0) {
        HDC hdc = paintDC ? paintDC : GetDC(window_);
        if (!hdc) return;
        HPALETTE pal = 0;
        if (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) {
            pal = WindowPalette();
            SelectPalette(hdc, pal, background_ ? TRUE : FALSE);
            if (realize) RealizePalette(hdc);
        }
        UpdateTable(pal);
        const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&dib_);
        const UINT usage = pal ? DIB_PAL_COLORS : DIB_RGB_COLORS;
        DibRows rows;
        if (rows.Begin(hdc, 0, 0, info, usage)) {
            MapStraightIn(rows);
            rows.End();
        } else {
            int w = file_->Width();
            MapVideoFrame(file_->Picture(), w, file_->Height(), table_.data(), pixels_.data(),
                          size_t((w + 3) & ~3));
            SetDIBitsToDevice(hdc, 0, 0, UINT(w), UINT(file_->Height()), 0, 0, 0,
                              UINT(file_->Height()), pixels_.data(), info, usage);
        }
        if (!paintDC) ReleaseDC(window_, hdc);
        shown_ = true;
    }

  private:
    // The palette of the window the video plays in (the one selected into its own context).
    HPALETTE WindowPalette() const {
        HWND owner = GetParent(window_);
        if (!owner) return HPALETTE(GetStockObject(DEFAULT_PALETTE));
        HDC hdc = GetDC(owner);
        HPALETTE pal = SelectPalette(hdc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE);
        SelectPalette(hdc, pal, FALSE);
        ReleaseDC(owner, hdc);
        return pal ? pal : HPALETTE(GetStockObject(DEFAULT_PALETTE));
    }

    // The table from 15-bit colours to the DIB's indices, made again when the palette's colours
    // change.
    void UpdateTable(HPALETTE pal) {
        PALETTEENTRY entries[256];
        UINT n = pal ? GetPaletteEntries(pal, 0, 256, entries) : 0;
        bool changed = !haveTable_ || (pal != 0) != tableForPalette_ || n != tableEntries_.size() ||
                       (n && memcmp(entries, tableEntries_.data(), n * sizeof(PALETTEENTRY)) != 0);
        if (changed) {
            table_.resize(kVideoColorTableSize);
            if (pal) {
                for (UINT i = 0; i < 256; ++i)
                    dib_.indices[i] = WORD(i);
                // Nearest entries, found once per 15-bit colour.
                for (int c = 0; c < 32768; ++c) {
                    int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
                    table_[size_t(c)] = BYTE(GetNearestPaletteIndex(
                        pal, RGB(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2)));
                }
            } else {
                // Three bits of red and green and two of blue: the colours the frame goes out in.
                for (int i = 0; i < 256; ++i) {
                    int r = i >> 5, g = (i >> 2) & 7, b = i & 3;
                    dib_.colors[i] =
                        RGBQUAD{BYTE(b * 255 / 3), BYTE(g * 255 / 7), BYTE(r * 255 / 7), 0};
                }
                // Each channel to its nearest level: the nearest colour of the cube.
                for (int c = 0; c < 32768; ++c) {
                    int r = ((c >> 10) & 31) * 7 + 15, g = ((c >> 5) & 31) * 7 + 15,
                        b = (c & 31) * 3 + 15;
                    table_[size_t(c)] = BYTE((r / 31) << 5 | (g / 31) << 2 | (b / 31));
                }
            }
            tableEntries_.assign(entries, entries + n);
            tableForPalette_ = pal != 0;
            haveTable_ = true;
            deviceTable_.clear();
        }
    }

    // The frame converted band by band and each band mapped at once into the window's pixels,
    // through a table of the bytes the window shows: the DIB's indices as the window's context
    // translates them.
    void MapStraightIn(const DibRows& rows) {
        if (rows.parts.empty()) return;
        if (deviceTable_.empty() || memcmp(deviceXlat_, rows.translation, 256) != 0) {
            memcpy(deviceXlat_, rows.translation, 256);
            deviceTable_.resize(kVideoColorTableSize);
            for (size_t c = 0; c < kVideoColorTableSize; ++c)
                deviceTable_[c] = deviceXlat_[table_[c]];
        }
        file_->ConvertInBands(kBandRows, [&](const VideoPicture& p, int first, int n) {
            for (const DibRowsPart& part : rows.parts) {
                int from = std::max(first, part.y), to = std::min(first + n, part.y + part.h);
                if (from >= to) continue;
                size_t at = size_t(from - first) * p.stride + size_t(part.x) * p.step;
                VideoPicture band{p.red + at, p.green + at, p.blue + at, p.step, p.stride};
                MapVideoFrame(band, part.w, to - from, deviceTable_.data(),
                              part.dst + size_t(from - part.y) * part.pitch, part.pitch);
            }
        });
    }

    // Rows converted at a time: their colours are still in the cache when they are mapped.
    static constexpr int kBandRows = 16;

    std::unique_ptr<VideoFile> file_;
    std::string path_;
    HWND window_;
    std::unique_ptr<VideoSound> sound_;
    bool soundTried_ = false;
    bool soundAttached_ = false;
    std::vector<BYTE> pixels_;
    FrameDib dib_;
    std::vector<BYTE> table_;
    std::vector<BYTE> deviceTable_; // table_ through deviceXlat_
    uint8_t deviceXlat_[256];
    std::vector<PALETTEENTRY> tableEntries_;
    bool tableForPalette_ = false;
    bool haveTable_ = false;
    bool background_ = true;
    bool shown_ = false;
};

// The device opened without a file: it only keeps the video driver loaded.
class VideoDriver : public MciDevice {
  public:
    MCIERROR MediaError() const override { return MCIERR_FILENAME_REQUIRED; }
    uint32_t LengthMs() const override { return 0; }
    void StartOutput(uint32_t, uint32_t) override {}
    void StopOutput() override {}
};

LRESULT PlaybackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Video* v = reinterpret_cast<Video*>(GetWindowLong(hwnd, 0));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (v) v->Present(false, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The window the video plays in hears of clicks on the picture, in its own coordinates.
        if (HWND parent = GetParent(hwnd)) {
            POINT pt{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
            MapWindowPoints(hwnd, parent, &pt, 1);
            SendMessage(parent, WM_PARENTNOTIFY, msg, MAKELPARAM(pt.x, pt.y));
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

MCIERROR OpenVideo(const std::string& element, DWORD flags, const MCI_DGV_OPEN_PARMS* open,
                   std::unique_ptr<MciDevice>* out) {
    if (element.empty()) {
        out->reset(new VideoDriver);
        return 0;
    }
    std::unique_ptr<VideoFile> file = VideoFile::Open(element, nullptr);
    if (!file) return MCIERR_INVALID_FILE;
    if (!RegisterPlaybackClass()) return MCIERR_INTERNAL;
    HWND parent = (flags & MCI_DGV_OPEN_PARENT) ? open->hWndParent : 0;
    if ((flags & MCI_DGV_OPEN_PARENT) && !IsWindow(parent)) return MCIERR_MISSING_PARAMETER;
    DWORD style = (flags & MCI_DGV_OPEN_WS) ? open->dwStyle
                  : parent                  ? WS_CHILD
                                            : WS_OVERLAPPEDWINDOW;
    if (parent) style |= WS_CHILD;
    style &= ~DWORD(WS_VISIBLE);
    RECT r{0, 0, int16_t(file->Width()), int16_t(file->Height())};
    if (!(style & WS_CHILD)) AdjustWindowRect(&r, style, FALSE);
    int x = parent ? 0 : CW_USEDEFAULT, y = parent ? 0 : CW_USEDEFAULT;
    const char* slash = strrchr(open->lpstrElementName, '\\');
    HWND w = CreateWindow(kPlaybackClass, slash ? slash + 1 : open->lpstrElementName, style, x, y,
                          r.right - r.left, r.bottom - r.top, parent, 0, 0, nullptr);
    if (!w) return MCIERR_INTERNAL;
    out->reset(new Video(std::move(file), element, w));
    return 0;
}

} // namespace platform
