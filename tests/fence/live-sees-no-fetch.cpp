// The live tab reads the newest row itself, nothing of the history.
#include "history/fetch/FetchResult.h"
