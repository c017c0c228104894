// The demonstration's page of dialog controls: check boxes, a radio set, list, combo, edit and
// scroll-bar controls, static texts, an alert box and the file dialogs.
#pragma once

class GameWin;

// Lets C in `main` open the page over it (the key callback set before keeps the other keys); the
// page is modal and closes with Close, Escape or its close box.
void AddControlsPage(GameWin& main);
