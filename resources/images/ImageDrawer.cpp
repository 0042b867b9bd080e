// Draws the application's pictures at build time: nexolt-draw-images <folder> writes every one of them.
#include "ScanPreviews.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// The shapes share these colours. Green, yellow, red, blue and grey also serve as the printer's
// panel light, so a change of one shows in the badges and in the lights alike.
const QColor kBody(0xE8, 0xEA, 0xED);
const QColor kOutline(0x4A, 0x50, 0x58);
const QColor kDark(0x33, 0x38, 0x40);
const QColor kBlue(0x2A, 0x6F, 0xD6);
const QColor kGreen(0x2E, 0x9E, 0x4F);
const QColor kYellow(0xF2, 0xB8, 0x1B);
const QColor kRed(0xD6, 0x33, 0x2A);
const QColor kGrey(0x9A, 0x9E, 0xA4);

using Drawing = std::function<void(QPainter&, qreal)>;

// The round cap matters beyond looks: drawPoint with this pen leaves a round dot as wide as the
// pen, and the badges and discs draw the dots of their signs that way.
QPen pen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A desktop laser printer seen from the front: paper in the feeder, body, output slot, panel light.
void printer(QPainter& p, const QRectF& r, const QColor& body, const QColor& light)
{
    // The width is that of the rectangle, not of the picture: in the 54-pixel icon it is 49.68,
    // which gives an outline of about 1.8, and in the 160-pixel picture 147.2, which gives about
    // 3.7.
    const qreal w = r.width();
    const qreal h = r.height();
    // A small picture's outline is bolder: it still reads when drawn smaller, on the grey of the strip.
    p.setPen(pen(kOutline, qMax(1.0, w <= 64 ? w / 28 : w / 40)));
    // Painted from back to front. The paper reaches down to 35 percent of the height and the body
    // starts at 25, so the body hides the paper's lower end and the sheet seems to stand in the
    // feeder.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + w * 0.25, r.top(), w * 0.5, h * 0.35)); // paper
    p.setBrush(body);
    p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.25, w, h * 0.5), w * 0.06, w * 0.06);
    p.setBrush(kDark);
    p.drawRect(QRectF(r.left() + w * 0.15, r.top() + h * 0.58, w * 0.7, h * 0.06)); // output slot
    p.setBrush(Qt::white);
    // Starts at 62 percent, inside the slot that spans 58 to 64, and covers the slot's lower part:
    // the sheet seems to come out of it.
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + h * 0.62, w * 0.6, h * 0.3)); // printed sheet
    // Three lines of print at 74, 80 and 86 percent of the height, each shorter than the one
    // above: they end at 66, 60 and 54 percent of the width.
    p.setPen(pen(kGrey, qMax(1.0, w / 60)));
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(r.left() + w * 0.28, r.top() + h * (0.68 + i * 0.06)),
                   QPointF(r.left() + w * (0.72 - i * 0.06), r.top() + h * (0.68 + i * 0.06)));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    // Both radii come from the width, so the light stays round in a rectangle that is not square.
    p.drawEllipse(QPointF(r.left() + w * 0.85, r.top() + h * 0.38), w * 0.05, w * 0.05);
}

void warningBadge(QPainter& p, const QRectF& r)
{
    QPainterPath triangle;
    triangle.moveTo(r.center().x(), r.top());
    triangle.lineTo(r.right(), r.bottom());
    triangle.lineTo(r.left(), r.bottom());
    triangle.closeSubpath();
    p.setPen(pen(kOutline, r.width() / 16));
    p.setBrush(kYellow);
    p.drawPath(triangle);
    // The exclamation mark: a stroke from 35 to 65 percent of the height and a dot at 84. They are
    // kept on the centre line and low, where the triangle is wide enough for the thick pen.
    p.setPen(pen(kDark, r.width() / 9));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.35),
               QPointF(r.center().x(), r.top() + r.height() * 0.65));
    p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.84));
}

void errorBadge(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 16));
    p.setBrush(kRed);
    p.drawEllipse(r);
    p.setPen(pen(Qt::white, r.width() / 8));
    // The cross fills the middle 40 percent of the disc, which leaves room for its round caps
    // inside the rim.
    const QRectF x = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
}

// A blue disc with an "i" for information.
void infoDisc(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(r);
    p.setPen(pen(Qt::white, r.width() / 8));
    p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.28));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.45),
               QPointF(r.center().x(), r.top() + r.height() * 0.75));
}

// A disc with a question mark for help.
void helpDisc(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(r);
    p.setPen(pen(Qt::white, r.width() / 9));
    p.setBrush(Qt::NoBrush);
    const qreal s = r.width();
    QPainterPath mark;
    // Angles are in degrees, counter-clockwise from three o'clock. The hook starts at the left
    // (180) and turns 250 degrees clockwise, over the top and down the right side, to just right
    // of the bottom; the line then leads to the centre at 60 percent of the height, above the dot
    // at 78.
    mark.arcMoveTo(QRectF(r.left() + s * 0.33, r.top() + s * 0.2, s * 0.34, s * 0.3), 180);
    mark.arcTo(QRectF(r.left() + s * 0.33, r.top() + s * 0.2, s * 0.34, s * 0.3), 180, -250);
    mark.lineTo(r.center().x(), r.top() + s * 0.6);
    p.drawPath(mark);
    p.drawPoint(QPointF(r.center().x(), r.top() + s * 0.78));
}

void house(QPainter& p, const QRectF& r)
{
    QPainterPath roof;
    // Left open on purpose of shape: the fill closes the triangle by itself, while the outline is
    // drawn along the two slopes only.
    roof.moveTo(r.left(), r.top() + r.height() * 0.5);
    roof.lineTo(r.center().x(), r.top());
    roof.lineTo(r.right(), r.top() + r.height() * 0.5);
    p.setPen(pen(kOutline, r.width() / 14));
    p.setBrush(kRed);
    p.drawPath(roof);
    p.setBrush(kBody);
    // The wall starts at 45 percent, above the eaves at 50, so it covers the open lower edge of
    // the roof and no gap shows between them.
    p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.45, r.width() * 0.7,
                      r.height() * 0.55));
    p.setBrush(kDark);
    p.drawRect(
        QRectF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.7, r.width() * 0.16, r.height() * 0.3));
}

void refreshArrow(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kGreen, r.width() / 8));
    p.setBrush(Qt::NoBrush);
    const QRectF ring
        = r.adjusted(r.width() * 0.15, r.height() * 0.15, -r.width() * 0.15, -r.height() * 0.15);
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The ring
    // runs from 30 to 320 degrees and leaves a gap of 70 at the right for the arrow head.
    p.drawArc(ring, 30 * 16, 290 * 16);
    const qreal angle = qDegreesToRadians(30.0);
    // The point of the ring at 30 degrees, where the arc starts. The sine is subtracted because y
    // grows downwards on the picture. The angle must stay equal to the start given to drawArc, or
    // the head leaves the ring.
    const QPointF tip(ring.center().x() + ring.width() / 2 * qCos(angle),
                      ring.center().y() - ring.height() / 2 * qSin(angle));
    QPainterPath head;
    head.moveTo(tip + QPointF(-r.width() * 0.25, -r.height() * 0.05));
    head.lineTo(tip + QPointF(r.width() * 0.05, r.height() * 0.2));
    head.lineTo(tip + QPointF(r.width() * 0.12, -r.height() * 0.22));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(head);
}

void gear(QPainter& p, const QRectF& r, const QColor& color)
{
    const QPointF c = r.center();
    const qreal outer = r.width() / 2;
    const qreal inner = outer * 0.72;
    QPainterPath path;
    const int teeth = 8;
    // Each tooth takes two rounds, one on the outer radius and one on the inner, and each round
    // adds two points, 32 in all. The flat crest lies between the pair, the slanted flank between
    // one pair and the next.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        for (const qreal offset : {-0.18, 0.18}) {
            // One round is 22.5 degrees, half a tooth. Round 0 puts its points at 0.32 and 0.68 of
            // that, 7.2 and 15.3 degrees on the outer radius; round 1 goes on at 29.7 degrees on
            // the inner one.
            const qreal a = (i + offset + 0.5) * M_PI / teeth;
            const QPointF point(c.x() + radius * qCos(a), c.y() + radius * qSin(a));
            if (path.elementCount() == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
    }
    path.closeSubpath();
    // The hub becomes a hole through the odd-even rule: a point inside both the circle and the
    // outline is crossed twice and stays unfilled, so what lies behind the gear shows through.
    path.addEllipse(c, outer * 0.3, outer * 0.3);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(kOutline, r.width() / 30));
    p.setBrush(color);
    p.drawPath(path);
}

void scanner(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 24));
    p.setBrush(kBody);
    // The corner radius is 3 whatever the size of r, unlike the other measures; the pictures that
    // use this shape are 32 pixels wide.
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.45, r.width(), r.height() * 0.4), 3, 3);
    p.setBrush(kGrey);
    // The lid ends at 45 percent of the height, exactly where the body begins; the two numbers
    // belong together.
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.15)); // lid
    p.setPen(pen(kBlue, r.width() / 14));
    p.drawLine(QPointF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.6),
               QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.6)); // light bar
}

void faxMachine(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 24));
    p.setBrush(Qt::white);
    // The sheet comes first, and the body, which starts at 35 percent, covers its last 5 percent,
    // so it seems to be fed in.
    p.drawRect(QRectF(r.left() + r.width() * 0.35, r.top(), r.width() * 0.45, r.height() * 0.4)); // sheet
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.55), 3, 3);
    p.setBrush(kDark);
    // Taller than the body at the top (20 against 35 percent) and drawn over it, so the handset
    // lies on the machine. It ends at 27 percent of the width, clear of the keys, which start at
    // 40.
    p.drawRoundedRect(
        QRectF(r.left() + r.width() * 0.05, r.top() + r.height() * 0.2, r.width() * 0.22, r.height() * 0.6),
        3, 3); // handset
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(r.left() + r.width() * (0.4 + column * 0.17),
                              r.top() + r.height() * (0.55 + row * 0.15), r.width() * 0.1,
                              r.height() * 0.08)); // keys
}

void personWithChart(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // Both radii of the head are taken from the width, so it stays a circle.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.3), r.width() * 0.13,
                  r.width() * 0.13);
    p.drawRoundedRect(
        QRectF(r.left() + r.width() * 0.05, r.top() + r.height() * 0.48, r.width() * 0.4, r.height() * 0.45),
        5, 5);
    // Shares of the full height. The bars are measured up from the bottom edge, so they stand on
    // one line and rise to the right; the last and tallest is the green one.
    const qreal heights[] = {0.3, 0.55, 0.8};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 2 ? kGreen : kGrey);
        p.drawRect(QRectF(r.left() + r.width() * (0.55 + i * 0.15), r.bottom() - r.height() * heights[i],
                          r.width() * 0.1, r.height() * heights[i]));
    }
}

void listLines(QPainter& p, const QRectF& r)
{
    for (int i = 0; i < 4; ++i) {
        // The rows are centred at 15, 38, 61 and 84 percent of the height. The bullet reaches 6
        // percent to either side of that centre and the line runs through it, so the two stay
        // level.
        const qreal y = r.top() + r.height() * (0.15 + i * 0.23);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(r.left(), y - r.height() * 0.06, r.width() * 0.14, r.height() * 0.12));
        p.setPen(pen(kOutline, r.width() / 12));
        p.drawLine(QPointF(r.left() + r.width() * 0.28, y), QPointF(r.right(), y));
    }
}

void twoWindows(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 24));
    for (int i = 0; i < 2; ++i) {
        // Window 0 lies at the left, 30 percent down; window 1 is 30 percent to the right, at the
        // top. The second is painted over the first and is therefore the one in front, with the
        // blue title bar.
        const QRectF window(r.left() + r.width() * 0.3 * i, r.top() + r.height() * 0.3 * (1 - i),
                            r.width() * 0.7, r.height() * 0.7);
        p.setBrush(Qt::white);
        p.drawRect(window);
        p.setBrush(i ? kBlue : kGrey);
        p.drawRect(QRectF(window.left(), window.top(), window.width(), window.height() * 0.2));
    }
}

void screenToPrinter(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 24));
    p.setBrush(kBlue.lighter(160));
    p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.6, r.height() * 0.45)); // monitor
    p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.45),
               QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.55));
    // The printer sets pens and brushes of its own and does not restore them, as the other shapes
    // here do not either: whatever is drawn after such a call has to set its own.
    printer(p,
            QRectF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.45, r.width() * 0.55,
                   r.height() * 0.55),
            kBody, kGreen);
}

void arrowOutOfBox(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    QPainterPath box;
    // The path goes from the top edge round the left and the bottom to half-way up the right side
    // and is not closed. The missing corner at the top right is where the arrow leaves the box.
    box.moveTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.2);
    box.lineTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.2);
    box.lineTo(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.1);
    box.lineTo(r.right() - r.width() * 0.2, r.bottom() - r.height() * 0.1);
    box.lineTo(r.right() - r.width() * 0.2, r.top() + r.height() * 0.55);
    p.drawPath(box);
    p.setPen(pen(kBlue, r.width() / 10));
    // The shaft and both strokes of the head meet in one point, 8 percent from the top and right
    // edges. To move the tip, change it in all three lines.
    p.drawLine(QPointF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.55),
               QPointF(r.right() - r.width() * 0.08, r.top() + r.height() * 0.08));
    p.drawLine(QPointF(r.right() - r.width() * 0.08, r.top() + r.height() * 0.08),
               QPointF(r.right() - r.width() * 0.4, r.top() + r.height() * 0.08));
    p.drawLine(QPointF(r.right() - r.width() * 0.08, r.top() + r.height() * 0.08),
               QPointF(r.right() - r.width() * 0.08, r.top() + r.height() * 0.4));
}

void triangleArrow(QPainter& p, const QRectF& r, bool up)
{
    QPainterPath arrow;
    // The two directions mirror each other. In the 16-pixel picture the square runs from 1.28 to
    // 14.72: the arrow that points up has its tip at about 4.0 and its base at about 11.4.
    const qreal tipY = up ? r.top() + r.height() * 0.2 : r.bottom() - r.height() * 0.2;
    const qreal baseY = up ? r.bottom() - r.height() * 0.25 : r.top() + r.height() * 0.25;
    arrow.moveTo(r.center().x(), tipY);
    arrow.lineTo(r.right() - r.width() * 0.15, baseY);
    arrow.lineTo(r.left() + r.width() * 0.15, baseY);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawPath(arrow);
}

// A stack of paper with level bars: level of 5.
void paperLevel(QPainter& p, const QRectF& r, int level)
{
    p.setPen(pen(kOutline, 1));
    for (int i = 0; i < 5; ++i) {
        // Counted from the bottom, so bar 0 is the lowest. With the height of 22 used below, a bar
        // has a share of 4.4 and is 2.4 high itself; the remaining 2 separate it from its
        // neighbours. A height of 10 or less would leave nothing of the bars.
        const QRectF bar(r.left(), r.bottom() - (i + 1) * r.height() / 5 + 1, r.width(), r.height() / 5 - 2);
        // Level 1 shows one red bar, level 2 and up that many green ones, and level 0 five white
        // ones: the red is then not reached, since no bar lies below the level.
        p.setBrush(i < level ? (level <= 1 ? kRed : kGreen) : Qt::white);
        p.drawRect(bar);
    }
}

void cart(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kOutline, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(r.left(), r.top() + r.height() * 0.15);
    body.lineTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.15);
    body.lineTo(r.left() + r.width() * 0.32, r.top() + r.height() * 0.65);
    body.lineTo(r.right() - r.width() * 0.1, r.top() + r.height() * 0.65);
    body.lineTo(r.right(), r.top() + r.height() * 0.3);
    // This point is nearly on the slanted side, which at 30 percent of the height is 23.6 percent
    // across, so the basket looks closed. closeSubpath would instead draw a line back to the end
    // of the handle.
    body.lineTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.3);
    p.drawPath(body);
    p.setBrush(kDark);
    for (const qreal x : {0.38, 0.8})
        p.drawEllipse(QPointF(r.left() + r.width() * x, r.bottom() - r.height() * 0.12), r.width() * 0.07,
                      r.width() * 0.07);
}

// A calendar leaf: a coloured band with two rings above a grid of days.
void calendarLeaf(QPainter& p, const QRectF& r)
{
    // The leaf starts 14 percent down, which leaves room for the rings: they begin at 6 percent
    // and end at 24, on the red band.
    const QRectF leaf = r.adjusted(r.width() * 0.08, r.height() * 0.14, -r.width() * 0.08, -r.height() * 0.04);
    p.setPen(pen(kOutline, r.width() / 16));
    p.setBrush(Qt::white);
    p.drawRoundedRect(leaf, r.width() * 0.08, r.width() * 0.08);
    p.setBrush(kRed);
    // Drawn after the white leaf and over its top quarter; the days below start at 38 percent of
    // the leaf, clear of the band's end at 26.
    p.drawRect(QRectF(leaf.left(), leaf.top(), leaf.width(), leaf.height() * 0.26));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    // The columns start at 12, 33, 54 and 75 percent and the last ends at 88, so the margins left
    // and right are equal. The rows start at 38, 58 and 78, and the last ends at 90.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(leaf.left() + leaf.width() * (0.12 + column * 0.21),
                leaf.top() + leaf.height() * (0.38 + row * 0.2), leaf.width() * 0.13, leaf.height() * 0.12));
    p.setPen(pen(kOutline, r.width() / 12));
    for (const qreal x : {0.3, 0.7})
        p.drawLine(QPointF(r.left() + r.width() * x, r.top() + r.height() * 0.06),
            QPointF(r.left() + r.width() * x, r.top() + r.height() * 0.24));
}

// A clock face with its hands at ten past ten.
void clockFace(QPainter& p, const QRectF& r)
{
    const QRectF face = r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
    p.setPen(pen(kOutline, r.width() / 14));
    p.setBrush(Qt::white);
    p.drawEllipse(face);
    const QPointF centre = face.center();
    p.setPen(pen(kOutline, r.width() / 12));
    // The hour hand, to the left, is the shorter: about 0.24 of the face's width against 0.34 for
    // the minute hand. Both offsets subtract from y, which points them upwards.
    p.drawLine(centre, QPointF(centre.x() - face.width() * 0.2, centre.y() - face.height() * 0.14));
    p.drawLine(centre, QPointF(centre.x() + face.width() * 0.28, centre.y() - face.height() * 0.2));
}

void globe(QPainter& p, const QRectF& r, const QColor& color)
{
    p.setPen(pen(Qt::white, r.width() / 20));
    p.setBrush(color);
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    // An ellipse of the full height and 40 percent of the width stands for two meridians at once;
    // the straight line through the centre is the third.
    p.drawEllipse(r.adjusted(r.width() * 0.3, 0, -r.width() * 0.3, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    // At 28 percent of the height the disc spans from about 5 to 95 percent of its width, so lines
    // from 10 to 90 stay inside it without clipping. Lines nearer to the poles would have to be
    // shorter.
    p.drawLine(QPointF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.28),
               QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.28));
    p.drawLine(QPointF(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.28),
               QPointF(r.right() - r.width() * 0.1, r.bottom() - r.height() * 0.28));
}

// One segment of a toner level bar: lit in the toner's colour, or unlit. A margin of one pixel keeps
// neighbouring segments apart.
void tonerSegment(QPainter& p, qreal size, const QColor& color, bool lit)
{
    // On the pixel grid: the edge is one crisp pixel, not two blurred ones.
    const QRectF r(1.5, 1.5, size - 3, size - 3);
    // For a size of 16 the edge runs from 1.5 to 14.5, so the one-pixel pen fills the pixels 1 and
    // 14 exactly, and 0 and 15 stay clear.
    if (lit) {
        QLinearGradient gradient(0, 0, 0, size);
        gradient.setColorAt(0, color.lighter(135));
        gradient.setColorAt(1, color.darker(115));
        p.setBrush(gradient);
        // The edge stands out on a white table even round the palest toner.
        p.setPen(pen(color.darker(160), 1));
    } else {
        // Faint on a white table: the lit segments are what the eye finds.
        p.setBrush(QColor(0xEE, 0xEF, 0xF1));
        p.setPen(pen(QColor(0xBC, 0xC0, 0xC5), 1));
    }
    p.drawRoundedRect(r, 2, 2);
}

// The backdrop of the selected printer in the printer strip.
void selectionBackdrop(QPainter& p, const QRectF& r)
{
    p.setPen(pen(kBlue, 1.5));
    p.setBrush(QColor(0xCF, 0xE0, 0xFA));
    // Drawn one pixel inside r: half of the 1.5 pen lies outside the path, and on the edge itself
    // it would be cut off.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
}

// A paging arrow of the horizontal strips, on the window's grey (the format has no transparency).
void sideArrow(QPainter& p, const QRectF& r, bool left)
{
    p.fillRect(r, QColor(0xEF, 0xEF, 0xEF));
    QPainterPath arrow;
    const qreal tipX = left ? r.left() + r.width() * 0.2 : r.right() - r.width() * 0.2;
    // In the 15 by 30 picture the left arrow has its tip at 3 and its base at 11.25. Its half
    // height, 5.25, is taken from the width as well, so the tall picture does not stretch it.
    const qreal baseX = left ? r.right() - r.width() * 0.25 : r.left() + r.width() * 0.25;
    arrow.moveTo(tipX, r.center().y());
    arrow.lineTo(baseX, r.center().y() - r.width() * 0.35);
    arrow.lineTo(baseX, r.center().y() + r.width() * 0.35);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawPath(arrow);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the picture is encoded in memory; icnsOf needs the
    // length before it can put the headers in front.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray bmpOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 drops the transparency, so a drawing meant for this format has to paint its whole
    // background itself, as sideArrow does.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

QImage draw(int width, int height, const Drawing& drawing)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill they would show wherever the drawing
    // paints nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is told the shorter side only. The pictures that are not square (42 by 44, 16 by
    // 24, 15 by 30) ignore it and state their rectangle themselves, which must then agree with the
    // size given here.
    drawing(painter, qMin(width, height));
    return image;
}

// An Apple icon container holding one 256-pixel PNG ("ic08"), big-endian lengths.
QByteArray icnsOf(const QImage& image)
{
    const QByteArray png = pngOf(image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const auto bigEndian = [](quint32 value) {
        const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        // The length is given because the bytes may be zero, which would end a plain C string: 264
        // becomes 0, 0, 1, 8.
        return QByteArray(bytes, 4);
    };
    // Both lengths count their own headers of 8 bytes, a four-letter type and the length itself. A
    // PNG of 1000 bytes gives 1008 for the entry and 1016 for the whole container.
    return "icns" + bigEndian(8 + 8 + png.size()) + "ic08" + bigEndian(8 + png.size()) + png;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, just like a file that cannot be opened. An earlier file
    // of that name is replaced; the folder must exist.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is built, since that is when Qt chooses its platform; the
    // pictures can then be drawn on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: nexolt-draw-images FOLDER ICON_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString iconFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    QDir().mkpath(iconFolder);

    struct Picture
    {
        // A bare pointer is enough here: the names in the table are string literals, which last as
        // long as the program.
        const char* name;
        int width;
        int height;
        Drawing drawing;
    };
    // Leaves a margin of 8 percent all round for the outlines: in a picture of 32 the square
    // starts at 2.56 and is 26.88 wide.
    const auto square = [](qreal s) { return QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84); };
    const auto printerWith
        = [square](const QColor& light, std::function<void(QPainter&, const QRectF&)> badge) {
              // Everything is captured by value, since the returned drawing is kept in the table
              // and called long after light and badge are gone.
              return [square, light, badge](QPainter& p, qreal s) {
                  // The badge is painted over the lower right corner of the printer. Passing
                  // nullptr makes an empty function, which tests false, and the printer then stays
                  // without one.
                  printer(p, QRectF(s * 0.04, s * 0.1, s * 0.92, s * 0.8), kBody, light);
                  if (badge)
                      badge(p, QRectF(s * 0.52, s * 0.52, s * 0.46, s * 0.46));
              };
          };
    const auto offPrinter = [](QPainter& p, qreal s) {
        // Dimmed, and still made out on the grey of the printer strip.
        p.setOpacity(0.9);
        // Sets the opacity and leaves it so: a caller that draws more afterwards has to save and
        // restore the painter.
        printer(p, QRectF(s * 0.04, s * 0.1, s * 0.92, s * 0.8), kGrey.lighter(130), kGrey);
    };
    // The drawings scale with s, so one of them serves several sizes: the plain printer appears at
    // 54, 32 and 160 pixels.
    const QList<Picture> pictures{
        {"icon54_device_single-printer.png", 54, 54, printerWith(kGreen, nullptr)},
        {"icon54_device_single-printer_warning.png", 54, 54, printerWith(kYellow, warningBadge)},
        {"icon54_device_single-printer_error.png", 54, 54, printerWith(kRed, errorBadge)},
        {"icon54_device_single-printer_off_D.png", 54, 54, offPrinter},
        {"icon_device_single-printer.png", 32, 32, printerWith(kGreen, nullptr)},
        {"icon_device_single-printer_warning.png", 32, 32, printerWith(kYellow, warningBadge)},
        {"icon_device_single-printer_error.png", 32, 32, printerWith(kRed, errorBadge)},
        {"printerImage.png", 160, 160, printerWith(kGreen, nullptr)},
        {"Default.png", 16, 16, [](QPainter& p, qreal s) { tonerSegment(p, s, kGrey, false); }},
        {"SelectedButtonState.png", 42, 44,
         [](QPainter& p, qreal) { selectionBackdrop(p, QRectF(0, 0, 42, 44)); }},
        // The caption "No Information" goes below the picture: the lower part stays empty.
        {"icon_noinformation.png", 350, 350,
         [offPrinter](QPainter& p, qreal s) {
             // The restore takes back the shift and also the opacity that offPrinter sets; without
             // it the disc would be misplaced and dimmed.
             p.save();
             p.translate(s * 0.2, s * 0.04);
             offPrinter(p, s * 0.6);
             p.restore();
             // The disc ends at 62 percent of the height, 217 of 350 pixels, a little below the
             // printer, and is the lowest thing in the picture.
             infoDisc(p, QRectF(s * 0.52, s * 0.4, s * 0.22, s * 0.22));
         }},
        {"contents_icon_warning.png", 24, 24,
         [square](QPainter& p, qreal s) { warningBadge(p, square(s)); }},
        {"contents_icon_error.png", 24, 24, [square](QPainter& p, qreal s) { errorBadge(p, square(s)); }},
        {"info.png", 24, 24, [square](QPainter& p, qreal s) { infoDisc(p, square(s)); }},
        {"topmenu_icon_home.png", 32, 32, [square](QPainter& p, qreal s) { house(p, square(s)); }},
        {"topmenu_icon_refresh.png", 32, 32, [square](QPainter& p, qreal s) { refreshArrow(p, square(s)); }},
        {"topmenu_icon_prefernce.png", 32, 32,
         [square](QPainter& p, qreal s) { gear(p, square(s), kGrey); }},
        {"topmenu_icon_about.png", 32, 32, [square](QPainter& p, qreal s) { infoDisc(p, square(s)); }},
        {"topmenu_icon_help.png", 32, 32, [square](QPainter& p, qreal s) { helpDisc(p, square(s)); }},
        {"topmenu_icon_scan.png", 32, 32, [square](QPainter& p, qreal s) { scanner(p, square(s)); }},
        {"topmenu_icon_fax.png", 32, 32, [square](QPainter& p, qreal s) { faxMachine(p, square(s)); }},
        {"topmenu_icon_device.png", 32, 32,
         [](QPainter& p, qreal s) {
             printer(p, QRectF(s * 0.04, s * 0.04, s * 0.8, s * 0.7), kBody, kGreen);
             // Painted after the printer, whose lower right part it covers; the printer is shifted
             // up and left to make room.
             gear(p, QRectF(s * 0.5, s * 0.5, s * 0.48, s * 0.48), kBlue);
         }},
        {"topmenu_icon_Job_Accounting.png", 32, 32,
         [square](QPainter& p, qreal s) { personWithChart(p, square(s)); }},
        {"topmenu_icon_view.png", 32, 32, [square](QPainter& p, qreal s) { listLines(p, square(s)); }},
        {"icon_mode.png", 32, 32, [square](QPainter& p, qreal s) { twoWindows(p, square(s)); }},
        {"print_screen_n.png", 32, 32, [square](QPainter& p, qreal s) { screenToPrinter(p, square(s)); }},
        {"linktoProgram.png", 24, 24, [square](QPainter& p, qreal s) { arrowOutOfBox(p, square(s)); }},
        {"icon_calendar.png", 20, 20, [square](QPainter& p, qreal s) { calendarLeaf(p, square(s)); }},
        {"icon_time.png", 20, 20, [square](QPainter& p, qreal s) { clockFace(p, square(s)); }},
        {"Arrow_up.png", 16, 16, [square](QPainter& p, qreal s) { triangleArrow(p, square(s), true); }},
        {"Arrow_down.png", 16, 16, [square](QPainter& p, qreal s) { triangleArrow(p, square(s), false); }},
        {"bottommenu_icon_order.png", 32, 32, [square](QPainter& p, qreal s) { cart(p, square(s)); }},
        {"icon_ordersupply.png", 32, 32, [square](QPainter& p, qreal s) { cart(p, square(s)); }},
        {"bottommenu_icon_website.png", 32, 32,
         [square](QPainter& p, qreal s) { globe(p, square(s), kBlue); }},
        {"icon_korvaneprinter_website.png", 32, 32,
         [square](QPainter& p, qreal s) { globe(p, square(s), kBlue); }},
        {"bottommenu_icon_website_vorn.png", 32, 32,
         [square](QPainter& p, qreal s) { globe(p, square(s), kGreen); }},
        {"icon_vornprinter_website.png", 32, 32,
         [square](QPainter& p, qreal s) { globe(p, square(s), kGreen); }},
        {"bottommenu_icon_scan.png", 32, 32, [square](QPainter& p, qreal s) { scanner(p, square(s)); }},
        {"bottommenu_icon_mws.png", 32, 32,
         [](QPainter& p, qreal s) {
             globe(p, QRectF(s * 0.02, s * 0.02, s * 0.6, s * 0.6), kBlue);
             printer(p, QRectF(s * 0.4, s * 0.45, s * 0.58, s * 0.5), kBody, kGreen);
         }},
        {"Black.png", 16, 16,
         [](QPainter& p, qreal s) { tonerSegment(p, s, QColor(0x20, 0x20, 0x20), true); }},
        {"Cyan.png", 16, 16,
         [](QPainter& p, qreal s) { tonerSegment(p, s, QColor(0x00, 0xA8, 0xE0), true); }},
        {"Magenta.png", 16, 16,
         [](QPainter& p, qreal s) { tonerSegment(p, s, QColor(0xE0, 0x10, 0x8C), true); }},
        {"Yellow.png", 16, 16,
         [](QPainter& p, qreal s) { tonerSegment(p, s, QColor(0xF5, 0xD0, 0x00), true); }},
    };
    // In all the steps below the write stands left of &&, so it runs even after an earlier
    // failure: one bad file does not keep the others from being made, and ok still ends up false.
    bool ok = true;
    for (const Picture& picture : pictures)
        ok = write(folder + "/" + picture.name, pngOf(draw(picture.width, picture.height, picture.drawing)))
            && ok;
    // Six pictures, 00 to 05, since an empty stack has one too. The rectangle of 14 by 22 leaves
    // one pixel free on each side of the 16 by 24 picture.
    for (int level = 0; level <= 5; ++level)
        ok = write(folder + QStringLiteral("/ico_paper-level_%1.png").arg(level, 2, 10, QLatin1Char('0')),
                   pngOf(draw(16, 24,
                              [level](QPainter& p, qreal) { paperLevel(p, QRectF(1, 1, 14, 22), level); })))
            && ok;
    // The rectangle repeats the size given to draw, so the grey fill reaches each pixel before the
    // transparency is dropped.
    for (const bool left : {true, false})
        ok = write(folder + (left ? "/left.bmp" : "/right.bmp"),
                   bmpOf(draw(15, 30,
                              [left](QPainter& p, qreal) { sideArrow(p, QRectF(0, 0, 15, 30), left); })))
            && ok;
    // The application's own icon, and the strip's icon for companion entries without one.
    ok = write(folder + "/app.icns", icnsOf(draw(256, 256, printerWith(kBlue, nullptr)))) && ok;
    // The desktop's icons, each size drawn for itself rather than scaled.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok = write(iconFolder + QStringLiteral("/nexolt-%1.png").arg(size),
                   pngOf(draw(size, size, printerWith(kBlue, nullptr))))
            && ok;
    ok = write(folder + "/app_bottomImage.icns",
               icnsOf(draw(
                   256, 256,
                   [](QPainter& p, qreal s) { twoWindows(p, QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8)); })))
        && ok;
    ok = writeScanPreviews(folder) && ok;
    // One failed write is enough for status 1, by which a build can stop; a wrong number of
    // arguments gives 2.
    return ok ? 0 : 1;
}
