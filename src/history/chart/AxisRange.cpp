/*
 * Applies a fixed AxisRange to a QCPAxis, widening an empty span: 3 to 3 shows 2.5 to 3.5.
 */
#include "history/chart/AxisRange.h"

#include <qcustomplot.h>

namespace history {

void ShowFixedRange(QCPAxis& axis, const AxisRange& range)
{
    if (range.upper > range.lower)
        axis.setRange(range.lower, range.upper);
    else
        axis.setRange(range.lower - 0.5, range.upper + 0.5);
}

} // namespace history
