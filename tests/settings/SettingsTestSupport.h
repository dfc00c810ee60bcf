// Shared test helpers: a store on a fresh scratch domain, finding controls by accessible name,
// and letting queued refreshes run.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/AquariumStore.h"
#include "model/ScratchDomain.h"

namespace ximo {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr) << "tests must not touch real settings";
    store_ = std::make_unique<AquariumStore>(domain_.open());
  }
  void TearDown() override { store_.reset(); }

  AquariumStore& store() { return *store_; }

  const ScratchDomain domain_{"test.settings."};
  std::unique_ptr<AquariumStore> store_;
};

// The one descendant of `root` of type T with the accessible name; fails the test otherwise.
template <class T>
T* named(QWidget* root, const QString& accessibleName) {
  T* found = nullptr;
  int matches = 0;
  for (T* candidate : root->findChildren<T*>()) {
    if (candidate->accessibleName() == accessibleName) {
      found = candidate;
      ++matches;
    }
  }
  EXPECT_EQ(matches, 1) << "controls named " << accessibleName.toStdString();
  return found;
}

// Runs the refreshes the view has queued.
inline void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace ximo
