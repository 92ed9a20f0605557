// The five-star rating control of the single-track editor. A click on a
// star sets its rating (see ratingAfterClick), redraws and emits
// ratingClicked, the control's action.
#pragma once

#include <QWidget>

namespace tagwr::app {

class RatingButton : public QWidget {
  Q_OBJECT

 public:
  explicit RatingButton(QWidget* parent = nullptr);

  // A rating control in `parent` described by `description` (its tooltip
  // and accessible description) and showing `rating`.
  static RatingButton* create(QWidget* parent, const QString& description, int rating);

  // Shows `rating`, cut into 0..255; no signal.
  void setRating(int rating);
  int getRating() const { return m_nRating; }

  // The star (1 to 5) under a point of the control; 0 for none.
  int starAt(const QPoint& point) const;
  // What a click on star `star` does.
  void clickStar(int star);

  QSize sizeHint() const override;

 signals:
  void ratingClicked(int rating);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void updateAccessibleValue();

  int m_nRating = 0;
};

}  // namespace tagwr::app
