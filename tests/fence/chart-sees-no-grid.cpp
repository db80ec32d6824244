// The chart knows nothing of the reports tab's grids.
#include "history/StringGrid.h"
