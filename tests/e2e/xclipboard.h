// The X clipboard for the tests: reading what a program put there, and offering a text the way
// another program does until the offer is dropped.
#pragma once

#include <atomic>
#include <string>
#include <thread>

// The CLIPBOARD selection as UTF-8 text; empty when nobody offers one within `timeoutMs`.
std::string ReadClipboard(const char* display, int timeoutMs);
// Asks for the CLIPBOARD selection and destroys the asking window at once, before the owner can
// answer, as an impatient client does. False when the display cannot be opened.
bool AskForClipboardAndVanish(const char* display);

class ClipboardOffer {
  public:
    ClipboardOffer(const char* display, const std::string& utf8);
    ~ClipboardOffer();
    bool Offered() const { return window_ != 0; }

  private:
    void Serve();
    void* dpy_ = nullptr;
    unsigned long window_ = 0;
    std::string text_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
