// Paints a laid-out chart (analysis/chart_picture.h) with QPainter, onto a widget or an image.
//   QImage image = chart_image(rise_share_chart(report, size), widget.font());
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include "analysis/chart_picture.h"

namespace tovmira {

// Paints `picture`'s background and primitives in order, its texts in `font`'s family at each
// text's own pixel size.
void paint_chart(QPainter& painter, const ChartPicture& picture, const QFont& font);

// `picture` painted into an image of its size (ARGB32, opaque).
QImage chart_image(const ChartPicture& picture, const QFont& font);

}  // namespace tovmira
