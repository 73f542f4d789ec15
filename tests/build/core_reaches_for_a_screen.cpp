// Compiled with the core library's include roots only: it must not find a screen's header.
#include "ui/shell/functionscreen.h"
