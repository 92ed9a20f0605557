// A UrlOpener that records what it was asked to open and answers as told.
#pragma once

#include <vector>

#include <QUrl>

#include "app/resources/resource_links.h"

namespace tagwr::app::testing {

class FakeUrlOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return succeeds;
  }

  std::vector<QUrl> opened;
  bool succeeds = true;
};

}  // namespace tagwr::app::testing
