// The demo's transitions page: a transition window that brings in pictures of every format the
// library loads with every transition it has, and plays an animation; opened with P.
#pragma once

class GameWin;

// Lets P in `main` open the page; the key goes on to what `main` had before for other keys.
void AddTransitionPage(GameWin& main);
