// The report prints the fetch's own range, never the pickers'.
#include "history/RangePickers.h"
