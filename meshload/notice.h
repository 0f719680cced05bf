// The library's two modal boxes: a notice and a yes/no confirmation, without owner window.
#pragma once

// Text, caption "notice", an information icon and an OK button.
void notice(const char* text);
// Text, caption "confirm", Yes and No buttons; answer becomes "yes" when Yes was pressed, else "no".
void confirm(const char* text, const char*& answer);
