// What the generated scanner of revxml.l calls (private to the scanner).
#pragma once

#include "review/revxml.h"

struct XmlScanner::State {
  XmlMode mode = XmlMode::config;
  int line_feeds = 0;
  int comment_depth = 0;
  void* scanner = nullptr;  // the flex scanner (yyscan_t)
  std::string memory;       // the text scanned from memory
  XmlLexeme lexeme;         // the token being returned
};

void xml_line_feed(XmlScanner::State* s);
void xml_comment_open(XmlScanner::State* s);
// True when the outermost comment has ended.
bool xml_comment_close(XmlScanner::State* s);
int xml_token(XmlScanner::State* s, XmlToken token, const char* text, int length);
int xml_start_tag(XmlScanner::State* s, const char* text, int length);
int xml_end_tag(XmlScanner::State* s, const char* text, int length);
int xml_attribute(XmlScanner::State* s, const char* text, int length);
int xml_value(XmlScanner::State* s, const char* text, int length);
