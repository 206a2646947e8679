// Qt fonts and colours of the document model's fonts and colours, shared by
// the chart painter, the layout builder and the document view.
#pragma once

#include "ditem.h"

#include <QColor>
#include <QFont>

// The Qt font of a model font: family, point size (the base's when not
// positive), bold, italic and underline from its style mask.
QFont dQtFont(const DFont* font, const QFont& base = QFont());
// The Qt colour of a model colour; invalid for null.
QColor dQtColor(const DColor* color);
