/*
 * Draws five stars in equal cells across the widget's width, filling as many as filledStars gives
 * for the current rating. A left-button release inside the widget becomes a star number through
 * starAt, then a new rating through ratingAfterClick, then ratingClicked. The accessible
 * description is rebuilt on every rating change from the tooltip and the filled count.
 */
#include "app/controls/rating_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

#include "app/controls/rating.h"

namespace tagwr::app {
namespace {

constexpr int kStarSize = 16;

QPainterPath starPath(const QRectF& box) {
  QPainterPath path;
  const QPointF centre = box.center();
  const qreal outer = box.width() / 2.0;
  // Ten points, 36° apart, alternate between the outer radius and 40% of it. They start at the top
  // (-90°), so the first point of the star faces up.
  const qreal inner = outer * 0.4;
  for (int point = 0; point < 10; ++point) {
    const qreal radius = point % 2 == 0 ? outer : inner;
    const qreal angle = qDegreesToRadians(-90.0 + 36.0 * point);
    const QPointF at = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    if (point == 0) {
      path.moveTo(at);
    } else {
      path.lineTo(at);
    }
  }
  path.closeSubpath();
  return path;
}

}  // namespace

RatingButton::RatingButton(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ratingButton"));
  setAccessibleName(QStringLiteral("Rating"));
  setFocusPolicy(Qt::ClickFocus);
  // With rating 0 and no tooltip yet, the description starts as "0 of 5 stars".
  updateAccessibleValue();
}

RatingButton* RatingButton::create(QWidget* parent, const QString& description, int rating) {
  auto* button = new RatingButton(parent);
  button->setToolTip(description);
  button->setAccessibleDescription(description);
  // setRating rebuilds the accessible description from the tooltip, so the tooltip has to be set
  // before it.
  button->setRating(rating);
  return button;
}

void RatingButton::setRating(int rating) {
  m_nRating = std::clamp(rating, 0, 255);
  updateAccessibleValue();
  update();
}

int RatingButton::starAt(const QPoint& point) const {
  if (point.x() < 0 || point.y() < 0 || point.y() >= height()) return 0;
  // Cells are width/5 pixels wide, at least 1. For width 103 the cells are 20 wide: x 0–19 is star
  // 1, and x 101 gives 6, which is beyond the last cell and becomes 0.
  const int star = point.x() / (width() / kRatingStars > 0 ? width() / kRatingStars : 1) + 1;
  return star <= kRatingStars ? star : 0;
}

void RatingButton::clickStar(int star) {
  if (star < 1 || star > kRatingStars) return;
  setRating(ratingAfterClick(m_nRating, star));
  emit ratingClicked(m_nRating);
}

QSize RatingButton::sizeHint() const { return {kRatingStars * (kStarSize + 2), kStarSize + 4}; }

void RatingButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int cell = width() / kRatingStars;
  // The star side is the smaller of the cell and the height, less a 2-pixel margin. A widget too
  // small for that draws nothing.
  const int side = std::min(cell, height()) - 2;
  if (side <= 0) return;
  const int filled = filledStars(m_nRating);
  for (int star = 0; star < kRatingStars; ++star) {
    // Each star is centred in its cell across and in the widget's height down.
    const QRectF box(star * cell + (cell - side) / 2.0, (height() - side) / 2.0, side, side);
    const QPainterPath path = starPath(box);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(star < filled ? QBrush(QColor(0xE0, 0xA0, 0x00)) : Qt::NoBrush);
    painter.drawPath(path);
  }
}

void RatingButton::mouseReleaseEvent(QMouseEvent* event) {
  // Releases of other buttons, or outside the widget after a drag away, go to QWidget and change
  // nothing.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
    return QWidget::mouseReleaseEvent(event);
  }
  clickStar(starAt(event->position().toPoint()));
}

void RatingButton::updateAccessibleValue() {
  // With tooltip "Rating" and rating 153 this reads "Rating: 3 of 5 stars".
  setAccessibleDescription(
      (toolTip().isEmpty() ? QString() : toolTip() + QStringLiteral(": ")) +
      QStringLiteral("%1 of %2 stars").arg(filledStars(m_nRating)).arg(kRatingStars));
}

}  // namespace tagwr::app
