// The database layer holds no widget.
#include <QWidget>
