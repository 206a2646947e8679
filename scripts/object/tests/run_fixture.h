// A fixture for library tests: a fresh run (context, text pool, root) whose
// printed messages are kept in `printed`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scripts/object/dvot.h"
#include "scripts/object/errors.h"

class DvotRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ot_set_sink([this](std::string_view text) { printed += text; });
    root = dvot_begin_run();
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    dvot_end_run(root);
    ot_set_sink(nullptr);
  }

  FiNode* root = nullptr;
  std::string printed;
};
