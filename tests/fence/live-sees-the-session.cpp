// A layer's own sources see what it links privately.
#include "db/DatabaseSession.h"
