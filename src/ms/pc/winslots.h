// Where the machine layer keeps its objects in the extra bytes of the windows it makes, as byte
// offsets for GetWindowLong and SetWindowLong.
#pragma once

// "MSWindowClass": the screen port, the event window, the dialog and the game window that own it.
constexpr int kScreenSlot = 0;
constexpr int kEventWinSlot = 4;
constexpr int kDialogSlot = 8;
constexpr int kGameWinSlot = 12;

// "MSControlClass": the control's block.
constexpr int kBlockSlot = 0;

// "MSMrTimerClass" and "MSMrThreadClass": the daemon's owner.
constexpr int kOwnerSlot = 0;
