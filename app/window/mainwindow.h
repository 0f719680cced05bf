// The main window: its build, the paced polling loop, and rebuilds on request.
#pragma once

// Builds the main window and runs the loop, rebuilding as often as asked; returns when the user
// ends the program.
void runMainWindow();
// Registers the window's controls, opens it, fills its lists, starts the OpenGL view.
void buildMainWindow();
// One pass of the main loop: pose, draw and swap (when what the view shows changed), messages,
// keys, pacing.
void mainLoopPass();
// For tests: every pass draws, as the loop did before it drew only on a change; and how many
// passes drew the view.
void setDrawEveryPass(bool every);
unsigned drawnPasses();
