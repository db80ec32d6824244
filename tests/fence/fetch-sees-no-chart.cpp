// The fetch knows nothing of the chart that draws it.
#include "history/chart/HistoryChart.h"
