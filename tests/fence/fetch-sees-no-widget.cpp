// The fetch holds no widget.
#include <QWidget>
