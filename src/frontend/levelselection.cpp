// The process-wide mode number of the level selection.
#include "frontend/levelselection.h"

int levelselection::modeNumTemp = 0;
