#include "ProfileChart.h"

#include "DesignSettings.h"
#include "Texts.h"
#include "chartaxis.h"
#include "formatting.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

using quorvel::profile::Verdict;

const QColor strengthColour(0, 110, 50);
const QColor weaknessColour(175, 35, 25);
const QColor gridColour(220, 220, 230);
const QColor lineColour(150, 150, 160);
const QColor scaleMeanColour(100, 100, 100);

constexpr int markerRadius = 5;
constexpr int margin = 8;
constexpr int longestShownName = 130; // logical pixels, for names written slanted

QAccessibleInterface* accessibleAsChart(const QString& className, QObject* object) {
    if (className == QLatin1String("ProfileChart") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    }
    return nullptr;
}

QColor colourOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Strength:
        return strengthColour;
    case Verdict::Weakness:
        return weaknessColour;
    case Verdict::Neither:
        break;
    }
    return design::navy;
}

// A point's mark: a triangle up for a strength, down for a weakness, a disc otherwise.
void drawMarker(QPainter& painter, QPointF centre, Verdict verdict) {
    painter.save();
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(colourOf(verdict));
    const double r = markerRadius + (verdict == Verdict::Neither ? 0.0 : 1.5);
    if (verdict == Verdict::Neither) {
        painter.drawEllipse(centre, r, r);
    } else {
        const double tip = verdict == Verdict::Strength ? -r : r;
        QPainterPath triangle;
        triangle.moveTo(centre + QPointF(0, tip * 1.2));
        triangle.lineTo(centre + QPointF(-r, -tip * 0.8));
        triangle.lineTo(centre + QPointF(r, -tip * 0.8));
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    painter.restore();
}

// The axis spans every interval and mean, and at least three SDs either side of the scale's
// mean.
quorvel::chart::Axis axisOf(const ProfileChart::Profile& profile) {
    double lowest = profile.personMean;
    double highest = profile.personMean;
    for (const ProfileChart::Point& point : profile.points) {
        lowest = std::min({lowest, point.interval.low, point.score});
        highest = std::max({highest, point.interval.high, point.score});
    }
    return quorvel::chart::axisFor(profile.scaleMean, profile.scaleSd, lowest, highest,
                                   profile.decimals);
}

struct Legend {
    QString text;
    std::optional<Verdict> marker;
    Qt::PenStyle line; // Qt::NoPen for a marker
    QColor colour;
};

} // namespace

ProfileChart::ProfileChart(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAsChart);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("ProfileChart"));
    setAccessibleName(QStringLiteral("Profile chart"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void ProfileChart::setProfile(const Profile& profile, const QString& description) {
    profile_ = profile;
    setAccessibleDescription(description);
    updateGeometry();
    update();
}

void ProfileChart::clear(const QString& description) {
    profile_.reset();
    setAccessibleDescription(description);
    update();
}

QSize ProfileChart::sizeHint() const {
    const int tests = profile_ ? static_cast<int>(profile_->points.size()) : 3;
    const int height = fontMetrics().height();
    return {std::max(24 * height, 6 * height + tests * 4 * height), 20 * height};
}

QSize ProfileChart::minimumSizeHint() const {
    const int height = fontMetrics().height();
    return {18 * height, 14 * height};
}

namespace {

// Draws the legend from the top left of `area`, wrapping as its width asks; an item without a
// mark or line is a note on a line of its own (wrapped within the width). Returns its height.
int drawLegend(QPainter& painter, const QRect& area, const QList<Legend>& items) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.height() + 4;
    const int mark = 2 * metrics.height();
    int x = area.left();
    int y = area.top();
    for (const Legend& item : items) {
        if (!item.marker && item.line == Qt::NoPen) {
            const QRect note =
                metrics.boundingRect(area.adjusted(0, 0, 0, 10000), Qt::TextWordWrap, item.text);
            const int top = x > area.left() ? y + lineHeight : y;
            painter.setPen(design::navy);
            painter.drawText(QRect(area.left(), top + 2, area.width(), note.height()),
                             Qt::TextWordWrap, item.text);
            return top + note.height() + 4 - area.top();
        }
        const int width = mark + 4 + metrics.horizontalAdvance(item.text);
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += lineHeight;
        }
        const double middle = y + lineHeight / 2.0;
        if (item.marker) {
            drawMarker(painter, QPointF(x + mark / 2.0, middle), *item.marker);
        } else {
            painter.setPen(QPen(item.colour, item.line == Qt::SolidLine ? 2.0 : 1.5, item.line));
            painter.drawLine(QPointF(x, middle), QPointF(x + mark, middle));
        }
        painter.setPen(design::navy);
        painter.drawText(QRect(x + mark + 4, y, width, lineHeight), Qt::AlignVCenter, item.text);
        x += width + metrics.horizontalAdvance(QStringLiteral("   "));
    }
    return y + lineHeight - area.top();
}

QList<Legend> legendOf(const ProfileChart::Profile& profile) {
    const auto units = [&profile](double value) {
        return QString::fromStdString(quorvel::formatFixed(value, profile.decimals));
    };
    return {
        {QStringLiteral("strength"), Verdict::Strength, Qt::NoPen, {}},
        {QStringLiteral("weakness"), Verdict::Weakness, Qt::NoPen, {}},
        {QStringLiteral("neither"), Verdict::Neither, Qt::NoPen, {}},
        {QStringLiteral("%1 % interval of the true score").arg(profile.levelPercent), std::nullopt,
         Qt::SolidLine, design::navy},
        {QStringLiteral("person's mean %1").arg(units(profile.personMean)), std::nullopt,
         Qt::SolidLine, strengthColour.darker(150)},
        {QStringLiteral("scale's mean %1").arg(units(profile.scaleMean)), std::nullopt,
         Qt::DashLine, scaleMeanColour},
        {fromStd(quorvel::profile::chartVerdictNote), std::nullopt, Qt::NoPen, {}},
    };
}

// Whether every name fits its column written level, or must be slanted.
bool namesFitLevel(const QFontMetrics& metrics, const ProfileChart::Profile& profile,
                   double column) {
    return std::all_of(profile.points.begin(), profile.points.end(), [&](const auto& point) {
        return metrics.horizontalAdvance(point.name) <= column - 4;
    });
}

int namesHeight(const QFontMetrics& metrics, const ProfileChart::Profile& profile, bool level) {
    if (level) {
        return metrics.height() + 6;
    }
    int widest = 0;
    for (const ProfileChart::Point& point : profile.points) {
        widest =
            std::max(widest, std::min(longestShownName, metrics.horizontalAdvance(point.name)));
    }
    // Slanted at 40 degrees.
    return static_cast<int>(widest * std::sin(0.7) + metrics.height() * std::cos(0.7)) + 8;
}

void drawNames(QPainter& painter, const ProfileChart::Profile& profile, const QRectF& plot,
               double column, bool level) {
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(design::navy);
    for (int index = 0; index < profile.points.size(); ++index) {
        const double x = plot.left() + column * (index + 0.5);
        const QString& name = profile.points[index].name;
        if (level) {
            painter.drawText(QRectF(x - column / 2, plot.bottom() + 4, column, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, name);
            continue;
        }
        const QString shown = metrics.elidedText(name, Qt::ElideRight, longestShownName);
        painter.save();
        painter.translate(x, plot.bottom() + 6);
        painter.rotate(-40.0);
        painter.drawText(QPointF(-metrics.horizontalAdvance(shown), metrics.ascent()), shown);
        painter.restore();
    }
}

} // namespace

namespace {

// Where the plot goes in the chart, and how values and tests map onto it.
struct Plot {
    QRectF area;
    quorvel::chart::Axis axis;
    double column; // the width of each test's column
    bool levelNames;
    int tickWidth;

    double y(double value) const {
        return area.bottom() - quorvel::chart::fractionOf(axis, value) * area.height();
    }
    double x(int index) const { return area.left() + column * (index + 0.5); }
};

int widestTick(const QFontMetrics& metrics, const quorvel::chart::Axis& axis) {
    int widest = 0;
    for (const quorvel::chart::Tick& tick : axis.ticks) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(tick.text)));
    }
    return widest;
}

// Room for the ticks at the left, the legend above and the names below; a first name written
// slanted must not run out of the chart at the left.
Plot planPlot(const QFontMetrics& metrics, const QRect& inside, int legendHeight,
              const ProfileChart::Profile& profile, const quorvel::chart::Axis& axis) {
    Plot plot{{}, axis, 0, true, widestTick(metrics, axis)};
    const double tests = std::max<qsizetype>(1, profile.points.size());
    double left = inside.left() + plot.tickWidth + 8;
    plot.levelNames = namesFitLevel(metrics, profile, (inside.right() - left) / tests);
    if (!plot.levelNames && !profile.points.isEmpty()) {
        const int first =
            std::min(longestShownName, metrics.horizontalAdvance(profile.points.front().name));
        const double column = (inside.right() - left) / tests;
        left = std::max(left, inside.left() + first * std::cos(0.7) - column / 2 + 4);
    }
    plot.area = QRectF(
        QPointF(left, inside.top() + legendHeight + metrics.height() / 2.0),
        QPointF(inside.right(), inside.bottom() - namesHeight(metrics, profile, plot.levelNames)));
    plot.column = plot.area.width() / tests;
    return plot;
}

// A line at every tick of the axis, with its figure at the left (none on a plain axis), and the
// two axes.
void drawGrid(QPainter& painter, const Plot& plot, const QRect& inside) {
    const QFontMetrics metrics = painter.fontMetrics();
    for (const quorvel::chart::Tick& tick : plot.axis.ticks) {
        const double y = plot.y(tick.value);
        painter.setPen(QPen(gridColour, 1.0));
        painter.drawLine(QPointF(plot.area.left(), y), QPointF(plot.area.right(), y));
        painter.setPen(design::navy);
        painter.drawText(
            QRectF(inside.left(), y - metrics.height() / 2.0, plot.tickWidth, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tick.text));
    }
    painter.setPen(QPen(design::navy, 1.0));
    painter.drawLine(plot.area.bottomLeft(), plot.area.bottomRight());
    painter.drawLine(plot.area.bottomLeft(), plot.area.topLeft());
}

// The scale's mean dashed, the person's mean solid, across the plot.
void drawMeans(QPainter& painter, const Plot& plot, const ProfileChart::Profile& profile) {
    painter.setPen(QPen(scaleMeanColour, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(plot.area.left(), plot.y(profile.scaleMean)),
                     QPointF(plot.area.right(), plot.y(profile.scaleMean)));
    painter.setPen(QPen(strengthColour.darker(150), 2.0));
    painter.drawLine(QPointF(plot.area.left(), plot.y(profile.personMean)),
                     QPointF(plot.area.right(), plot.y(profile.personMean)));
}

// A thin line through the scores, then each interval with its caps, then each mark.
void drawScores(QPainter& painter, const Plot& plot, const ProfileChart::Profile& profile) {
    QPolygonF scores;
    for (int index = 0; index < profile.points.size(); ++index) {
        scores.append(QPointF(plot.x(index), plot.y(profile.points[index].score)));
    }
    painter.setPen(QPen(lineColour, 1.0));
    painter.drawPolyline(scores);
    for (int index = 0; index < profile.points.size(); ++index) {
        const ProfileChart::Point& point = profile.points[index];
        const double x = plot.x(index);
        const double low = plot.y(point.interval.low);
        const double high = plot.y(point.interval.high);
        painter.setPen(QPen(design::navy, 1.5));
        painter.drawLine(QPointF(x, low), QPointF(x, high));
        painter.drawLine(QPointF(x - markerRadius, low), QPointF(x + markerRadius, low));
        painter.drawLine(QPointF(x - markerRadius, high), QPointF(x + markerRadius, high));
        drawMarker(painter, scores[index], point.verdict);
    }
}

} // namespace

void ProfileChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(gridColour, 1.0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!profile_) {
        painter.setPen(scaleMeanColour);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("The profile is drawn here at Compute."));
        return;
    }
    draw(painter, rect(), *profile_);
}

void ProfileChart::draw(QPainter& painter, const QRect& area, const Profile& profile) {
    const QRect inside = area.adjusted(margin, margin, -margin, -margin);
    const int legendHeight = drawLegend(painter, inside, legendOf(profile));
    const quorvel::chart::Axis axis = axisOf(profile);
    if (axis.kind == quorvel::chart::AxisKind::None) {
        painter.setPen(design::navy);
        painter.drawText(
            inside.adjusted(0, legendHeight, 0, 0), Qt::AlignCenter | Qt::TextWordWrap,
            QString::fromUtf8(axis.whyNone.data(), static_cast<qsizetype>(axis.whyNone.size())));
        return;
    }
    const Plot plot = planPlot(painter.fontMetrics(), inside, legendHeight, profile, axis);
    drawGrid(painter, plot, inside);
    drawMeans(painter, plot, profile);
    drawScores(painter, plot, profile);
    drawNames(painter, profile, plot.area, plot.column, plot.levelNames);
}
