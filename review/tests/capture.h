// Test helper: captures what the code-review library writes to its console
// and puts the catalogue, the session and the pragma words back in their
// initial state.
#pragma once

#include "review/console.h"
#include "review/pragmas.h"
#include "review/rules.h"
#include "review/session.h"

#include <gtest/gtest.h>
#include <string>

class ReviewFixture : public ::testing::Test {
protected:
  void SetUp() override {
    m_saved = review_console();
    review_console().out = [this](const std::string& t) { out += t; };
    review_console().err = [this](const std::string& t) { err += t; };
    rule_catalogue_reset();
    review_session_reset();
    pragma_words_reset();
  }
  void TearDown() override { review_console() = m_saved; }

  std::string out;
  std::string err;

private:
  ReviewConsole m_saved;
};
