// The analysis pragmas.
#include "review/pragmas.h"

#include <QRegularExpression>
#include <QString>
#include <array>
#include <string_view>
#include <unordered_map>

namespace {

enum Keyword {
  KW_STOP_ANALYSE, KW_START_ANALYSE, KW_STOP_ANALYZE, KW_START_ANALYZE, KW_PRAGMA,
  KW_TYPE_MODIFIER, KW_INCL_STD, KW_CRC_JUSTIFY, KW_CRC_JUSTIFY_ALL, KW_STOP_ANALYZE_PRAGMA,
  KW_START_ANALYZE_PRAGMA, KW_OTHER
};

struct KeywordEntry {
  std::string_view word;
  Keyword keyword;
};

// In matching order: the first keyword that begins the text and is followed
// by a delimiter is taken.
const std::array<KeywordEntry, 22> kKeywords = {{
    {"stop_analyse", KW_STOP_ANALYSE},
    {"start_analyse", KW_START_ANALYSE},
    {"stop_analyze", KW_STOP_ANALYZE},
    {"start_analyze", KW_START_ANALYZE},
    {"pragma", KW_PRAGMA},
    {"type_modifier", KW_TYPE_MODIFIER},
    {"incl_std", KW_INCL_STD},
    {"crc_justify", KW_CRC_JUSTIFY},
    {"crc_justify_all", KW_CRC_JUSTIFY_ALL},
    {"stop_analyze_pragma", KW_STOP_ANALYZE_PRAGMA},
    {"start_analyze_pragma", KW_START_ANALYZE_PRAGMA},
    {"dvo_generated", KW_OTHER},
    {"dvo_stub", KW_OTHER},
    {"insert", KW_OTHER},
    {"dvc_insert", KW_OTHER},
    {"dvt_insert", KW_OTHER},
    {"dvp_insert", KW_OTHER},
    {"dvq_insert", KW_OTHER},
    {"nothing_before_pragma", KW_OTHER},
    {"as_implementation", KW_OTHER},
    {"testing_tool_call_place", KW_OTHER},
    {"prefix_call", KW_OTHER},
}};

const QRegularExpression& expression(int which) {
  static const std::array<QRegularExpression, 7> kExpressions = {
      QRegularExpression(QStringLiteral("^[ \t]*pragma[ \t]+([A-Za-z_\\$][A-Za-z_\\$0-9]*)[ \t]*=[ \t]*"
                                        "(stop_analyse|stop_analyze|start_analyse|start_analyze)[ \t]*$")),
      QRegularExpression(QStringLiteral("^[ \t]*type_modifier[ \t]*=[ \t]*([A-Za-z_\\$][A-Za-z_\\$0-9]*)[ \t]*$")),
      QRegularExpression(QStringLiteral("^[ \t]*incl_std[ \t]*=[ \t]*([^ \t].*[^ \t])+[ \t]*$")),
      QRegularExpression(QStringLiteral("[ \t]*([^ \t,][^,]*[^ \t,])[ \t]*,?")),
      QRegularExpression(QStringLiteral("^[ \t]*crc_justify[ \t]*\\([ \t]*\"?([^,\" \t][^,\"]*[^,\" \t])\"?"
                                        "[ \t]*,[ \t]*([0-9]*)[ \t]*,[ \t]*\"([^\"]*)\"[ \t]*\\)[ \t]*$")),
      QRegularExpression(QStringLiteral("^[ \t]*crc_justify[ \t]*\\([ \t]*\"?([^,\" \t][^,\"]*[^,\" \t])\"?"
                                        "[ \t]*,[ \t]*\"([^\"]*)\"[ \t]*\\)[ \t]*$")),
      QRegularExpression(QStringLiteral("^[ \t]*crc_justify_all[ \t]*\\([ \t]*\"?([^,\" \t][^,\"]*[^,\" \t])\"?"
                                        "[ \t]*,[ \t]*([0-9]*)[ \t]*,[ \t]*\"([^\"]*)\"[ \t]*\\)[ \t]*$")),
  };
  return kExpressions[std::size_t(which)];
}

enum { E1 = 0, E2, E3, E4, E5A, E5B, E6 };

std::unordered_map<std::string, int>& words() {
  static std::unordered_map<std::string, int> w;
  return w;
}

bool is_delimiter(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '(' || c == '=';
}

std::string text_of(const QRegularExpressionMatch& m, int group) {
  return m.captured(group).toLocal8Bit().toStdString();
}

// The word after the keyword and its delimiter: blanks and tabs skipped,
// up to the next blank, tab, line feed, carriage return or the end.
std::string word_after(std::string_view argument, std::size_t keyword_length) {
  std::size_t i = keyword_length;
  if (i < argument.size()) ++i;
  while (i < argument.size() && (argument[i] == ' ' || argument[i] == '\t')) ++i;
  std::size_t end = i;
  while (end < argument.size() && argument[end] != ' ' && argument[end] != '\t' &&
         argument[end] != '\n' && argument[end] != '\r')
    ++end;
  return std::string(argument.substr(i, end - i));
}

void include_directories(const QString& argument, PragmaActions& actions) {
  const QRegularExpressionMatch list = expression(E3).match(argument);
  if (!list.hasMatch()) return;
  auto items = expression(E4).globalMatch(list.captured(1));
  while (items.hasNext()) {
    QString item = items.next().captured(1);
    if (item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"')) item = item.mid(1, item.size() - 2);
    actions.add_system_include(item.toLocal8Bit().toStdString());
  }
}

}  // namespace

void crc_pragma(const std::string& text, PragmaActions& actions) {
  const std::size_t at = text.find("dravo");
  if (at == std::string::npos) return;
  std::size_t start = at + 5;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  std::string_view argument(text);
  argument.remove_prefix(start);
  while (!argument.empty() && (argument.back() == '\n' || argument.back() == '\r'))
    argument.remove_suffix(1);

  const KeywordEntry* found = nullptr;
  for (const KeywordEntry& k : kKeywords) {
    if (argument.rfind(k.word, 0) != 0) continue;
    if (argument.size() == k.word.size() || is_delimiter(argument[k.word.size()])) {
      found = &k;
      break;
    }
  }
  if (!found) return;
  const QString qargument = QString::fromLocal8Bit(argument.data(), qsizetype(argument.size()));
  switch (found->keyword) {
    case KW_STOP_ANALYSE:
    case KW_STOP_ANALYZE: actions.skip_to_start_word(); break;
    case KW_PRAGMA: {
      const auto m = expression(E1).match(qargument);
      if (m.hasMatch())
        pragma_word_register(text_of(m, 1), m.captured(2).startsWith(QStringLiteral("stop"))
                                                 ? PRAGMA_STOP_WORD
                                                 : PRAGMA_START_WORD);
      break;
    }
    case KW_TYPE_MODIFIER: {
      const auto m = expression(E2).match(qargument);
      if (m.hasMatch()) actions.define_empty_macro(text_of(m, 1));
      break;
    }
    case KW_INCL_STD: include_directories(qargument, actions); break;
    case KW_CRC_JUSTIFY: {
      const auto counted = expression(E5A).match(qargument);
      if (counted.hasMatch()) {
        actions.justify(text_of(counted, 1), text_of(counted, 2), false, text_of(counted, 3));
        break;
      }
      const auto plain = expression(E5B).match(qargument);
      if (plain.hasMatch()) actions.justify(text_of(plain, 1), "1", false, text_of(plain, 2));
      break;
    }
    case KW_CRC_JUSTIFY_ALL: {
      const auto m = expression(E6).match(qargument);
      if (m.hasMatch()) actions.justify(text_of(m, 1), text_of(m, 2), true, text_of(m, 3));
      break;
    }
    case KW_STOP_ANALYZE_PRAGMA:
      pragma_word_register(word_after(argument, found->word.size()), PRAGMA_STOP_WORD);
      break;
    case KW_START_ANALYZE_PRAGMA:
      pragma_word_register(word_after(argument, found->word.size()), PRAGMA_START_WORD);
      break;
    default: break;
  }
}

void pragma_word_check(const std::string& word, PragmaActions& actions) {
  if (pragma_word_kind(word) == PRAGMA_STOP_WORD) actions.skip_to_start_word();
}

int pragma_word_kind(const std::string& word) {
  const auto it = words().find(word);
  return it == words().end() ? PRAGMA_NO_WORD : it->second;
}

void pragma_word_register(const std::string& word, int kind) {
  if (!word.empty()) words()[word] = kind;
}

void pragma_words_reset() { words().clear(); }
