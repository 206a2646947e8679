// The state of one read of a resource text, shared by its scanner, its
// grammar and the builders of entries the grammar actions call.
#pragma once

#include "toolkit/qdres.h"

#include <QByteArray>
#include <QString>

typedef void* yyscan_t;

// A chain of entries being built, with its last entry and its length.
struct ResChain {
  QDRes* head = nullptr;
  QDRes* tail = nullptr;
  int count = 0;
  ~ResChain() { delete head; }
  void add(QDRes* entry);
  QDRes* release();
};

struct ResParse {
  QString fileName;
  bool crIsSeparator = false;
  bool pendingEntry = false;  // an "=" was read since the last entry end
  int line = 1;               // position after the last token
  int column = 1;
  bool failed = false;        // a syntax error or stack overflow was reported
  QDRes* result = nullptr;
};


// Grammar actions.
QDRes* res_entry(ResParse* p, QByteArray* tag, int line, int column, QDRes* body);
QDRes* res_group(ResChain* children);
QDRes* res_list(ResChain* elements);
QDRes* res_string(QByteArray* bytes);
QDRes* res_translated(QByteArray* context, QByteArray* source, QByteArray* comment);
QDRes* res_rgb(ResParse* p, const int value[3], const int line[3], const int column[3]);
ResChain* res_chain(ResChain* chain, QDRes* entry);
void res_syntax_error(ResParse* p, const char* message);

// The scanner (resource.l).
int qdres_lex_init_extra(ResParse* extra, yyscan_t* scanner);
int qdres_lex_destroy(yyscan_t scanner);
void qdres_set_in(FILE* in, yyscan_t scanner);
void res_scan_text(const QByteArray& text, yyscan_t scanner);
// Reads and drops the rest of the input, still reporting lexical errors.
void res_drain(yyscan_t scanner);
// The grammar (resource.y).
int qdres_parse(ResParse* p, yyscan_t scanner);
