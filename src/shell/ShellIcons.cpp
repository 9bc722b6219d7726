#include "ShellIcons.h"

#include "CommandIds.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {

// Every picture is drawn on a 42 x 41 canvas and scaled to its size.
constexpr qreal kCanvasWidth = 42;
constexpr qreal kCanvasHeight = 41;

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 180);
const QColor kGreen(40, 150, 60);
const QColor kOrange(230, 130, 30);
const QColor kRed(200, 40, 40);

QFont GlyphFont(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                      QStringLiteral("AR PL UKai CN")});
    font.setPixelSize(pixels);
    font.setWeight(QFont::Bold);
    return font;
}

// A small timetable: a sheet with a blue head row and a grid.
void Timetable(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const qreal head = r.height() / 4;
    p.fillRect(QRectF(r.left(), r.top(), r.width(), head), kBlue);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int i = 1; i < 4; ++i) {
        const qreal x = r.left() + r.width() * i / 4;
        p.drawLine(QPointF(x, r.top() + head), QPointF(x, r.bottom()));
    }
    for (int i = 1; i < 3; ++i) {
        const qreal y = r.top() + head + (r.height() - head) * i / 3;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void Magnifier(QPainter& p, const QPointF& centre, qreal radius)
{
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF handle = centre + QPointF(radius * 0.75, radius * 0.75);
    p.drawLine(handle, handle + QPointF(radius * 0.8, radius * 0.8));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(210, 235, 255, 220));
    p.drawEllipse(centre, radius, radius);
}

void Person(QPainter& p, const QPointF& head, qreal size, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(head, size * 0.28, size * 0.28);
    QPainterPath body;
    body.moveTo(head + QPointF(-size * 0.5, size * 0.95));
    body.quadTo(head + QPointF(-size * 0.5, size * 0.35), head + QPointF(0, size * 0.35));
    body.quadTo(head + QPointF(size * 0.5, size * 0.35), head + QPointF(size * 0.5, size * 0.95));
    body.closeSubpath();
    p.drawPath(body);
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal head = width * 2.2;
    QPolygonF tip;
    tip << to + QPointF(std::cos(angle) * head * 0.6, std::sin(angle) * head * 0.6)
        << to + QPointF(std::cos(angle + 2.3) * head, std::sin(angle + 2.3) * head)
        << to + QPointF(std::cos(angle - 2.3) * head, std::sin(angle - 2.3) * head);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tip);
}

void Printer(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 5, 18, 12));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(5, 15, 32, 14), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11, 25, 20, 12));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(14, 29), QPointF(28, 29));
    p.drawLine(QPointF(14, 33), QPointF(25, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(32, 19), 1.6, 1.6);
}

void Gear(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    p.setPen(QPen(colour, radius * 0.45, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 6; ++i) {
        const qreal a = M_PI * i / 3;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.6,
                   centre + QPointF(std::cos(a), std::sin(a)) * radius * 1.2);
    }
    p.setPen(QPen(colour, radius * 0.35));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.7, radius * 0.7);
}

void Page(QPainter& p, const QRectF& r)
{
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 7, r.top());
    page.lineTo(r.right(), r.top() + 7);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(QColor(140, 140, 140), 1));
    for (qreal y = r.top() + 8; y < r.bottom() - 3; y += 5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 5, y));
}

// A coloured tile with one character, for the maintenance forms.
void GlyphTile(QPainter& p, const QString& glyph, const QColor& colour)
{
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 3.5, 34, 34), 7, 7);
    p.setPen(Qt::white);
    p.setFont(GlyphFont(26));
    p.drawText(QRectF(4, 3.5, 34, 34), Qt::AlignCenter, glyph);
}

void Clock(QPainter& p, const QPointF& centre, qreal radius)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -radius * 0.7));
    p.drawLine(centre, centre + QPointF(radius * 0.5, radius * 0.2));
}

void Stop(QPainter& p, bool pressed)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const qreal a = M_PI / 8 + M_PI * i / 4;
        octagon << QPointF(21 + 18 * std::cos(a), 20.5 + 18 * std::sin(a));
    }
    const QColor fill = pressed ? kRed.darker(150) : kRed;
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(fill);
    p.drawPolygon(octagon);
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(octagon);
}

void DrawCommand(QPainter& p, int id)
{
    using namespace wug::cmd;
    switch (id) {
    case kGenerate:
        Timetable(p, QRectF(3, 4, 30, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(31, 29), 9, 9);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 29), QPointF(36, 29));
        p.drawLine(QPointF(31, 24), QPointF(31, 34));
        break;
    case kOptimise:
        Timetable(p, QRectF(3, 4, 30, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(31, 29), 9, 9);
        Arrow(p, QPointF(31, 35), QPointF(31, 24), Qt::white, 2.6);
        break;
    case kAdjust:
        Timetable(p, QRectF(3, 4, 36, 30));
        Arrow(p, QPointF(8, 20), QPointF(32, 20), kRed, 2.5);
        Arrow(p, QPointF(34, 28), QPointF(10, 28), kGreen, 2.5);
        break;
    case kQueryClass:
        Timetable(p, QRectF(3, 4, 30, 28));
        Magnifier(p, QPointF(26, 24), 7);
        break;
    case kQueryTeacher:
        Person(p, QPointF(15, 11), 24, kBlue);
        Magnifier(p, QPointF(27, 24), 7);
        break;
    case kPrint:
        Printer(p);
        break;
    case kPrintPreview:
        Page(p, QRectF(6, 3, 24, 32));
        Magnifier(p, QPointF(26, 24), 7);
        break;
    case kPrintSetup:
        Printer(p);
        Gear(p, QPointF(33, 31), 6, kBlue);
        break;
    case kAbout:
    case kAppAbout:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(21, 20.5), 16, 16);
        p.setPen(Qt::white);
        p.setFont(GlyphFont(26));
        p.drawText(QRectF(5, 4.5, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case kExit:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(160, 100, 50));
        p.drawRect(QRectF(6, 4, 18, 33));
        p.setBrush(QColor(230, 200, 80));
        p.drawEllipse(QPointF(20, 21), 1.8, 1.8);
        Arrow(p, QPointF(20, 21), QPointF(38, 21), kRed, 3);
        break;
    case kClassCounts:
        GlyphTile(p, QStringLiteral("班"), QColor(60, 120, 200));
        break;
    case kTeachers:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(255, 250, 230));
        p.drawRoundedRect(QRectF(3, 7, 36, 27), 3, 3);
        Person(p, QPointF(13, 14), 16, kBlue);
        p.setPen(QPen(QColor(120, 120, 120), 1.5));
        p.drawLine(QPointF(23, 15), QPointF(35, 15));
        p.drawLine(QPointF(23, 21), QPointF(35, 21));
        p.drawLine(QPointF(23, 27), QPointF(32, 27));
        break;
    case kLessonCounts:
        Clock(p, QPointF(21, 20.5), 16);
        break;
    case kAssignments:
        Person(p, QPointF(13, 10), 20, kBlue);
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kGreen);
        p.drawRect(QRectF(20, 20, 18, 16));
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(29, 21), QPointF(29, 35));
        break;
    case kSelfStudy:
        GlyphTile(p, QStringLiteral("自"), QColor(70, 160, 90));
        break;
    case kSubjectPeriods:
        GlyphTile(p, QStringLiteral("科"), QColor(200, 120, 40));
        break;
    case kGender:
        GlyphTile(p, QStringLiteral("性"), QColor(190, 70, 130));
        break;
    case kOtherLimits:
        GlyphTile(p, QStringLiteral("约"), QColor(110, 90, 180));
        break;
    case kStepPause:
        Clock(p, QPointF(21, 20.5), 16);
        break;
    case kUndoExchange: {
        p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath back;
        back.moveTo(34, 32);
        back.cubicTo(36, 14, 22, 8, 10, 16);
        p.drawPath(back);
        Arrow(p, QPointF(14, 14), QPointF(8, 18), kBlue, 3.5);
        break;
    }
    case kViewBackups:
        // Earlier timetables behind the present one, and the way back to them.
        Timetable(p, QRectF(11, 2, 27, 22));
        Timetable(p, QRectF(4, 8, 27, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(29, 30), 10, 10);
        p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(22, 23, 14, 14), 60 * 16, 270 * 16);
        Arrow(p, QPointF(33, 23.5), QPointF(29, 23.2), kGreen, 3);
        break;
    case kCheckData:
        // The school's data looked over: a sheet, and a green tick on it.
        Page(p, QRectF(5, 3, 26, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(30, 29), 9, 9);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(25.5, 29), QPointF(29, 32.5), QPointF(35, 25.5)}));
        break;
    case kCoverDesk:
        // A teacher standing in for another: a second person over a page.
        Page(p, QRectF(4, 3, 24, 32));
        Person(p, QPointF(28, 16), 20, kGreen);
        break;
    case kExportPdf:
        Page(p, QRectF(7, 3, 26, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(3, 20, 30, 12));
        p.setPen(Qt::white);
        {
            QFont font;
            font.setPixelSize(10);
            font.setBold(true);
            p.setFont(font);
        }
        p.drawText(QRectF(3, 20, 30, 12), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    default:
        break;
    }
}

bool HasPicture(int id)
{
    using namespace wug::cmd;
    switch (id) {
    case kGenerate: case kOptimise: case kAdjust: case kQueryClass: case kQueryTeacher:
    case kPrint: case kPrintPreview: case kPrintSetup: case kAbout: case kAppAbout: case kExit:
    case kClassCounts: case kTeachers: case kLessonCounts: case kAssignments: case kSelfStudy:
    case kSubjectPeriods: case kGender: case kOtherLimits: case kStepPause: case kUndoExchange:
    case kExportPdf: case kViewBackups: case kCheckData: case kCoverDesk:
        return true;
    default:
        return false;
    }
}

QPixmap Canvas(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap CShellIcons::CommandPixmap(int commandId, const QSize& size)
{
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size.width() / kCanvasWidth, size.height() / kCanvasHeight);
    DrawCommand(p, commandId);
    return pixmap;
}

QIcon CShellIcons::CommandIcon(int commandId)
{
    if (!HasPicture(commandId))
        return {};
    QIcon icon;
    icon.addPixmap(CommandPixmap(commandId, ToolbarSize()));
    icon.addPixmap(CommandPixmap(commandId, MenuSize()));
    return icon;
}

QIcon CShellIcons::StopIcon(bool pressed)
{
    // A pale red plate the size of the button with a small stop sign at
    // its left; the caption is written over it.
    const QSize size(100, 46);
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient plate(0, 0, 0, size.height());
    plate.setColorAt(0, pressed ? QColor(240, 190, 190) : QColor(255, 238, 238));
    plate.setColorAt(1, pressed ? QColor(225, 160, 160) : QColor(250, 205, 205));
    p.setPen(QPen(kRed, 1.5));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(1, 3, size.width() - 2, size.height() - 6), 8, 8);
    p.translate(3, 12);
    p.scale(22 / kCanvasWidth, 22 / kCanvasHeight);
    Stop(p, pressed);
    return QIcon(pixmap);
}

QPixmap CShellIcons::EmblemFrame(int frame)
{
    QPixmap pixmap = Canvas({32, 32});
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int i = ((frame % kEmblemFrames) + kEmblemFrames) % kEmblemFrames;
    // A small clock face whose hand goes round once in ten frames, the
    // rim turning from blue to green and back.
    const qreal t = i / qreal(kEmblemFrames);
    const QColor rim = QColor::fromHsvF(0.55 - 0.2 * std::sin(M_PI * t), 0.7, 0.8);
    p.setPen(QPen(rim, 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    const qreal a = 2 * M_PI * t - M_PI / 2;
    p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16 + 10 * std::cos(a), 16 + 10 * std::sin(a)));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 16), 2, 2);
    return pixmap;
}

QIcon CShellIcons::AppIcon()
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap = Canvas({side, side});
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / kCanvasWidth, side / kCanvasHeight);
        Timetable(p, QRectF(3, 4, 36, 33));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
