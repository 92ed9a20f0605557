/*
 * Checks that ScriptedDialogs turns a scripted button text into that button's index and records
 * each question, including one asked through tell.
 */
#include "app/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace tagwr::app::testing {
namespace {

TEST(ScriptedDialogs, AnswersByButtonTextAndRecordsTheQuestion) {
  ScriptedDialogs dialogs;
  dialogs.answerNext(QStringLiteral("No"));
  Dialogs& asking = dialogs;
  const int pressed = asking.ask({QStringLiteral("Title"), QStringLiteral("Text"),
                                  {QStringLiteral("Yes"), QStringLiteral("No")}, 0, nullptr});
  // "No" is the second button offered, so the index is 1, and since it was offered, unexpected
  // stays 0.
  EXPECT_EQ(pressed, 1);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Title"));
  EXPECT_EQ(dialogs.unexpected, 0);
  // Without a scripted answer the default button is pressed.
  asking.tell(QStringLiteral("Done"), QString());
  EXPECT_EQ(dialogs.asked.size(), 2u);
}

}  // namespace
}  // namespace tagwr::app::testing
