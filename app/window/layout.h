// The main window's controls: which there are, where, with which handlers, and how the lists are
// filled at each build.
#pragma once

// Registers every control of window "win" in its order (the graph box third).
void registerMainControls();
// Fills the lighting list, the 36 selectors and the frame list, and shows the current frame.
void fillMainLists();
// The part-name fields show the names only: typing there changes nothing.
void lockNameFields();
