/*
 * Paints a ChartPicture with Qt. paint_chart fills the background and then visits the primitives
 * in their order, so later ones draw over earlier ones. The QtPainter visitor turns each
 * rectangle, line, polyline or text into QPainter calls. The painter's state is saved first and
 * restored at the end, so the caller gets back its own pen, font and hints. chart_image paints the
 * same picture into a fresh image.
 */
#include "app/chart_painter.h"

#include <QLineF>
#include <QList>
#include <cmath>
#include <variant>

namespace tovmira {
namespace {

QColor qt_colour(ChartColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QPen line_pen(ChartColour colour, double width, bool dashed) {
    // Flat caps end each stroke exactly at its endpoints, and bevel joins keep corners from
    // spiking past them.
    QPen pen(qt_colour(colour), width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap,
             Qt::BevelJoin);
    return pen;
}

// A rectangle far larger than any text, placed so that its edge or middle is at the anchor: the
// alignment flags then put the text where the layout asked.
QRectF anchor_box(const ChartText& text, Qt::Alignment& alignment) {
    // For example, a right-anchored text at x = 500 gets a box from -3500 to 500, and right
    // alignment ends the text at 500.
    constexpr double room = 4000;
    double left = text.at.x, top = text.at.y;
    // The first switch assigns the horizontal flag, overwriting whatever the caller passed in. The
    // second switch ORs the vertical flag onto it.
    switch (text.horizontal) {
        case HorizontalAnchor::left:
            alignment = Qt::AlignLeft;
            break;
        case HorizontalAnchor::centre:
            alignment = Qt::AlignHCenter;
            left -= room / 2;
            break;
        case HorizontalAnchor::right:
            alignment = Qt::AlignRight;
            left -= room;
            break;
    }
    switch (text.vertical) {
        case VerticalAnchor::top:
            alignment |= Qt::AlignTop;
            break;
        case VerticalAnchor::middle:
            alignment |= Qt::AlignVCenter;
            top -= room / 2;
            break;
        case VerticalAnchor::bottom:
            alignment |= Qt::AlignBottom;
            top -= room;
            break;
    }
    return QRectF(left, top, room, room);
}

// Holds references only, so it must not outlive the painter or the font it was built with.
struct QtPainter {
    QPainter& painter;
    const QFont& font;

    void operator()(const ChartRect& rect) const {
        painter.fillRect(QRectF(rect.left, rect.top, rect.width, rect.height),
                         qt_colour(rect.fill));
    }
    void operator()(const ChartLine& line) const {
        painter.setPen(line_pen(line.colour, line.width, line.dashed));
        painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    void operator()(const ChartPolyline& polyline) const {
        // Segment by segment with flat ends: Qt strokes a wide antialiased polyline, or round
        // ends, through its general path stroker, five times slower; at a line's width of two
        // pixels the joins look the same.
        QList<QLineF> segments;
        // Reserves one entry more than the segments need. A polyline with fewer than two points
        // yields no segments and draws nothing.
        segments.reserve(static_cast<qsizetype>(polyline.points.size()));
        for (std::size_t i = 1; i < polyline.points.size(); ++i)
            segments.append(QLineF(polyline.points[i - 1].x, polyline.points[i - 1].y,
                                   polyline.points[i].x, polyline.points[i].y));
        painter.setPen(line_pen(polyline.colour, polyline.width, false));
        painter.drawLines(segments);
    }
    void operator()(const ChartText& text) const {
        // Works on a copy so the caller's font keeps its own size and weight. The pixel size is
        // rounded and held to at least 1, so a size of 0.4 still paints at 1 pixel.
        QFont sized = font;
        sized.setPixelSize(std::max(1, static_cast<int>(std::lround(text.size))));
        sized.setBold(text.bold);
        painter.setFont(sized);
        painter.setPen(qt_colour(text.colour));
        Qt::Alignment alignment;
        const QRectF box = anchor_box(text, alignment);
        painter.drawText(
            box, static_cast<int>(alignment) | Qt::TextSingleLine,
            QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size())));
    }
};

}  // namespace

void paint_chart(QPainter& painter, const ChartPicture& picture, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, picture.width, picture.height), qt_colour(picture.background));
    // No brush is set, so nothing drawn afterwards picks up a fill from the caller's painter
    // state.
    painter.setBrush(Qt::NoBrush);
    const QtPainter paint{painter, font};
    for (const ChartPrimitive& primitive : picture.primitives) std::visit(paint, primitive);
    painter.restore();
}

QImage chart_image(const ChartPicture& picture, const QFont& font) {
    // A width or height below 1 is raised to 1, so the image is never null and can still be
    // painted.
    QImage image(std::max(picture.width, 1), std::max(picture.height, 1),
                 QImage::Format_ARGB32_Premultiplied);
    // The new image's pixels start undefined, so it is filled with white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint_chart(painter, picture, font);
    // Painting is finished before the image is returned, while the painter still refers to it.
    painter.end();
    return image;
}

}  // namespace tovmira
