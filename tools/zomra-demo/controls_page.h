// The demonstration's page of dialog controls: check boxes, a radio set, list, combo, edit and
// scroll-bar controls, static texts, an alert box and the file dialogs.
#pragma once

class Screen;

// Opens the page over `owner` and returns when it is closed.
void ShowControlsPage(Screen& owner);
