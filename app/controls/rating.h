// The five-star rating of a tag (0 to 255, as the popularimeter keeps it):
// star k stands for 51 × k, so five stars are 255.
#pragma once

namespace tagwr::app {

inline constexpr int kRatingStars = 5;
inline constexpr int kRatingPerStar = 51;

// The rating after a click on star `star` (1 to 5): 51 × star, or 0 when
// that is the rating already. Any other star leaves `current` as it is.
int ratingAfterClick(int current, int star);

// How many stars a rating shows filled: the nearest whole star, so ratings
// written by other programs between the steps show sensibly.
int filledStars(int rating);

}  // namespace tagwr::app
