// The report draws its pages' charts with the history chart's series.
#include "history/chart/ChannelSeries.h"
