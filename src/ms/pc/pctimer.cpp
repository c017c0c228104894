// The procedure of the hidden timer daemon window: every message takes the platform's
// default processing.
#include "ms/msinit.h"

#include "platform/user/user.h"

intptr_t MSMRTIMERPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    return DefWindowProc(hWnd, msg, wParam, lParam);
}
