// The report prints the fetch, never a grid.
#include "history/StringGrid.h"
