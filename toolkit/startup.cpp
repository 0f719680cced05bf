// Starts the toolkit during static initialisation, before the program's first statement, so that
// the tables, the pixel page and the decoder module are ready for any code of the program. This
// file is an object library of its own: a program that links it always gets the start-up, as no
// symbol of it is ever referenced.
#include "lifecycle.h"

[[maybe_unused]] static const bool startedBeforeMain = (guistartup(), true);
