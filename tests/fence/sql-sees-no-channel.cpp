// The platform layers know nothing of channels.
#include "db/ChannelTable.h"
