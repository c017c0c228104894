// The built-in controls on the headless display: filling a list box and scrolling it from top
// to bottom a row at a time (the cost per item must not grow with the list), and one key typed
// into a multi-line edit of 10,000 characters, from the key message to the repainted control.
// Anchors: the same strings kept and walked in a std::vector, and the same insertion and removal
// in a std::string.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user/user.h"

namespace {

HWND Parent() {
    static HWND top = [] {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchControls";
        RegisterClass(&wc);
        HWND w = CreateWindow("BenchControls", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                              0, nullptr);
        return w;
    }();
    return top;
}

void DispatchAll() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::string ItemText(int i) {
    return "Item number " + std::to_string(i);
}

void BM_ListBoxFillAndScroll(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < n; i++)
        texts.push_back(ItemText(i));
    for (auto _ : state) {
        HWND lb = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10,
                               10, 200, 150, Parent(), 0, 0, nullptr);
        for (const std::string& t : texts)
            SendMessage(lb, LB_ADDSTRING, 0, LPARAM(t.c_str()));
        UpdateWindow(lb);
        for (int top = 0; top < n; top++) {
            SendMessage(lb, LB_SETTOPINDEX, WPARAM(top), 0);
            UpdateWindow(lb);
        }
        if (SendMessage(lb, LB_GETCOUNT, 0, 0) != n) state.SkipWithError("items were lost");
        DestroyWindow(lb);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListBoxFillAndScroll)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_VectorFillAndWalk(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < n; i++)
        texts.push_back(ItemText(i));
    for (auto _ : state) {
        std::vector<std::string> kept;
        for (const std::string& t : texts)
            kept.push_back(t);
        size_t total = 0;
        for (const std::string& s : kept)
            total += s.size();
        benchmark::DoNotOptimize(total);
        if (kept.size() != size_t(n)) state.SkipWithError("items were lost");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorFillAndWalk)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Ten thousand characters in lines of 60 that the edit wraps at its width.
std::string LongText() {
    std::string text;
    while (text.size() < 10000) {
        text += "The quick brown fox jumps over the lazy dog; pack my box.";
        text += text.size() % 3 ? " " : "\r\n";
    }
    text.resize(10000);
    return text;
}

// One key per iteration: a letter, then Backspace to take it back, with the caret in the middle.
void BM_MultiLineEditKey(benchmark::State& state) {
    HWND e = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE,
                          10, 10, 300, 200, Parent(), 0, 0, nullptr);
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    SetWindowText(e, LongText().c_str());
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5000, 5000));
    UpdateWindow(e);
    bool letter = true;
    for (auto _ : state) {
        SendMessage(e, WM_CHAR, letter ? 'a' : 8, 0);
        UpdateWindow(e);
        letter = !letter;
    }
    DispatchAll();
    if (GetWindowTextLength(e) != 10000 + (letter ? 0 : 1)) state.SkipWithError("keys were lost");
    DestroyWindow(e);
}
BENCHMARK(BM_MultiLineEditKey)->Unit(benchmark::kMicrosecond);

void BM_StringInsertKey(benchmark::State& state) {
    std::string text = LongText();
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            text.insert(5000, 1, 'a');
        else
            text.erase(5000, 1);
        benchmark::DoNotOptimize(text.data());
        letter = !letter;
    }
    if (text.size() != 10000 + (letter ? 0 : 1)) state.SkipWithError("keys were lost");
}
BENCHMARK(BM_StringInsertKey)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
