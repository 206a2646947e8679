// The skeleton script being written and the pieces every generator frames
// it with.
#include "templates/core/tmpl_script.h"

#include "foundation/textlib.h"
#include "templates/core/tmpl.h"
#include "templates/core/tmpl_files.h"

namespace {
TmplScript current_script;
}

const char* const TMPL_RULE =
    "--------------------------------------------------------------------------------";

const char* tmpl_text(const TmplText& text)
{
  switch (tmpl_state().language) {
  case 0: return text.fr;
  case 1: return text.fr_accent != nullptr ? text.fr_accent : text.fr;
  default: return text.en;
  }
}

TmplScript& tmpl_script() { return current_script; }

void tmpl_line(std::string_view text)
{
  tmpl_write_line(current_script.name, current_script.handle, text);
}

void tmpl_empty_line() { tmpl_line(""); }

void tmpl_title_block(std::string_view title)
{
  tmpl_line(TMPL_RULE);
  tmpl_line("--");
  tmpl_line(title);
  tmpl_line("--");
  tmpl_line(TMPL_RULE);
}

void tmpl_short_title_block(std::string_view title)
{
  tmpl_line(TMPL_RULE);
  tmpl_line(title);
  tmpl_line(TMPL_RULE);
}

void tmpl_write_header_comment(const std::string& file_name, FILE* handle, const char* lead,
                               const char* trailer, const std::string& command_echo,
                               const std::string& date)
{
  std::string stars;
  str_pad_right("", '*', 80, stars);
  const std::string star_line = lead + stars + trailer;
  const std::string frame_line = std::string(lead) + std::string(79, ' ') + "*" + trailer;
  const std::string lines[] = {
      star_line,
      std::string(lead) + " tool : C Source Code Parser VERSION " + TMPL_VERSION + trailer,
      frame_line,
      std::string(lead) + "%c " + command_echo + trailer,
      frame_line,
      std::string(lead) + " File : " + file_name + trailer,
      frame_line,
      std::string(lead) + "%d DATE : " + date + trailer,
      frame_line,
      star_line,
  };
  for (const std::string& line : lines)
    tmpl_write_line(file_name, handle, line);
}
