/*
 * Turns a star click into a rating of 51 per star, and a rating into a count of filled stars.
 */
#include "app/controls/rating.h"

#include <algorithm>

namespace tagwr::app {

int ratingAfterClick(int current, int star) {
  if (star < 1 || star > kRatingStars) return current;
  const int rating = kRatingPerStar * star;
  return rating == current ? 0 : rating;
}

int filledStars(int rating) {
  // Adding 25 rounds to the nearest star: 128 gives 153/51 = 3, 127 gives 152/51 = 2.
  return std::clamp((rating + kRatingPerStar / 2) / kRatingPerStar, 0, kRatingStars);
}

}  // namespace tagwr::app
