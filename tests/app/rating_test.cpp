/*
 * Checks the star arithmetic and the RatingButton built on it: ratings run from 0 to 255, each
 * star is worth 51, and clicks arrive as synthetic mouse events.
 */
#include "app/controls/rating.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "app/controls/rating_button.h"

namespace tagwr::app {
namespace {

TEST(Rating, ClicksSetFiftyOneTimesTheStarAndTheCurrentStarClears) {
  struct Case {
    int current, star, after;
  };
  // Star s sets 51 × s unless the rating already equals that, which clears it. 100 with star 2
  // gives 102 because 100 is not 102, and stars 0 and 6 change nothing.
  const Case cases[] = {
      {0, 1, 51},    {0, 3, 153},   {0, 5, 255},   {51, 1, 0},    {153, 3, 0},   {255, 5, 0},
      {153, 2, 102}, {100, 2, 102}, {102, 4, 204}, {153, 0, 153}, {153, 6, 153},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ratingAfterClick(c.current, c.star), c.after)
        << "rating " << c.current << ", star " << c.star;
  }
}

TEST(Rating, ShowsTheNearestWholeStar) {
  EXPECT_EQ(filledStars(0), 0);
  // Half a star is 25.5, so 25 rounds down to none and 26 rounds up to one.
  EXPECT_EQ(filledStars(25), 0);
  EXPECT_EQ(filledStars(26), 1);
  EXPECT_EQ(filledStars(153), 3);
  EXPECT_EQ(filledStars(255), 5);
}

void clickAt(QWidget& widget, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The press holds the left button and the release holds none, as after a real release.
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
}

TEST(RatingButton, ClickingStarsSetsChangesAndClearsTheRating) {
  QWidget window;
  RatingButton* button = RatingButton::create(&window, "Rating of the track", 0);
  button->setGeometry(0, 0, 100, 20);  // stars 20 pixels wide
  std::vector<int> actions;
  QObject::connect(button, &RatingButton::ratingClicked,
                   [&](int rating) { actions.push_back(rating); });

  // With 20-pixel stars, x 50 gives 50 / 20 + 1 = star 3. After 255, the third star sets 153
  // again, and one more click there clears it.
  const QPoint thirdStar(50, 10);
  clickAt(*button, thirdStar);
  EXPECT_EQ(button->getRating(), 153);
  clickAt(*button, QPoint(90, 10));
  EXPECT_EQ(button->getRating(), 255);
  clickAt(*button, thirdStar);
  clickAt(*button, thirdStar);
  EXPECT_EQ(button->getRating(), 0);
  EXPECT_EQ(actions, (std::vector<int>{153, 255, 153, 0}));

  EXPECT_EQ(button->starAt(QPoint(0, 5)), 1);
  EXPECT_EQ(button->starAt(QPoint(19, 5)), 1);
  EXPECT_EQ(button->starAt(QPoint(20, 5)), 2);
  EXPECT_EQ(button->starAt(QPoint(99, 5)), 5);
  EXPECT_EQ(button->starAt(QPoint(100, 5)), 0);
  EXPECT_EQ(button->toolTip(), "Rating of the track");
}

TEST(RatingButton, SettingTheRatingIsNoClick) {
  RatingButton button;
  int actions = 0;
  QObject::connect(&button, &RatingButton::ratingClicked, [&] { ++actions; });
  button.setRating(102);
  EXPECT_EQ(button.getRating(), 102);
  // The value is capped at 255.
  button.setRating(300);
  EXPECT_EQ(button.getRating(), 255);
  EXPECT_EQ(actions, 0);
}

}  // namespace
}  // namespace tagwr::app
