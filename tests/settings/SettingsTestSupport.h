// Shared test helpers: a store on a fresh scratch domain, finding controls by accessible name,
// and letting queued refreshes run.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "model/AquariumStore.h"

namespace ximo {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("XDG_CONFIG_HOME"), nullptr) << "tests must not touch real settings";
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '.');  // parameterised tests: "Name/3"
    domain_ = "test.settings." + std::to_string(std::random_device{}()) + "." + test;
    Preferences::removeDomain(domain_);
    auto preferences = Preferences::suite(domain_);
    ASSERT_TRUE(preferences.has_value()) << domain_;
    store_ = std::make_unique<AquariumStore>(std::move(*preferences));
  }
  void TearDown() override {
    store_.reset();
    Preferences::removeDomain(domain_);
  }

  AquariumStore& store() { return *store_; }

  std::string domain_;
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
