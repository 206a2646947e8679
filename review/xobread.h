// The reader of code-review object files: the grammar's state and the
// actions that turn elements into link-model nodes and finding entries.
#pragma once

#include "review/linkmodel.h"
#include "review/revxml.h"

#include <string>
#include <unordered_map>

struct ReportWriter;

// How reading one object file ended.
enum class XobReadStatus { read, abandoned, cannot_open };

// Reads one object file into the link model; its comment goes to `report`.
XobReadStatus xob_read_file(const std::string& path, ReportWriter* report);
// The same over a text in memory (`name` stands for the path in messages).
XobReadStatus xob_read_text(const std::string& name, std::string_view text, ReportWriter* report);

// State of one parse, driven by the grammar's actions (xobread.y).
struct XobParse {
  XmlScanner* scanner = nullptr;
  std::string file;
  XmlLexeme current;
  bool after_close_start = false;  // the last token was "</name"
  ReportWriter* report = nullptr;
  std::unordered_map<XobNode*, XobNode*> tails;  // first node of a blocks list -> its last
};

// Actions of the grammar (each value is a node or null).
int xob_next_token(XobNode** value, XobParse& p);
void xob_syntax_error(XobParse& p);
void xob_trace(XobParse& p, const char* marker);
int xob_trace_printf(void* stream, const char* format, ...);
XobNode* xob_string(XobParse& p, XobNode* token);
XobNode* xob_number(XobParse& p, XobNode* token);
XobNode* xob_object_begin(XobParse& p, XobNode* filename, XobNode* date, XobNode* command);
XobNode* xob_object_end(XobParse& p, XobNode* source, XobNode* blocks);
void xob_module(XobParse& p, XobNode* object);
XobNode* xob_source_begin(XobParse& p, XobNode* filename, XobNode* fullname, XobNode* date,
                          XobNode* sysinclude, XobNode* filenum);
XobNode* xob_source_end(XobParse& p, XobNode* source, XobNode* blocks);
XobNode* xob_file(XobParse& p, XobNode* fullname, XobNode* sysinclude, XobNode* filenum);
XobNode* xob_function_begin(XobParse& p, XobNode* name, XobNode* fulldef, XobNode* storage,
                            XobNode* position);
XobNode* xob_function_end(XobParse& p, XobNode* function, XobNode* blocks, XobNode* position);
XobNode* xob_define(XobParse& p, XobNode* name, XobNode* level, XobNode* storage, XobNode* type,
                    XobNode* indirection, XobNode* scope, XobNode* position);
XobNode* xob_declare(XobParse& p, XobNode* name, XobNode* level, XobNode* storage, XobNode* position);
XobNode* xob_typedef(XobParse& p, XobNode* name, XobNode* level, XobNode* type, XobNode* base,
                     XobNode* indirection, XobNode* position);
XobNode* xob_field(XobParse& p, XobNode* name, XobNode* structure, XobNode* type, XobNode* indirection,
                   XobNode* position);
XobNode* xob_enum(XobParse& p, XobNode* name, XobNode* enumeration, XobNode* position);
XobNode* xob_object(XobParse& p, XobNode* name, XobNode* mode, XobNode* position);
XobNode* xob_reference(XobParse& p, XobNode* mode, XobNode* object, XobNode* position);
XobNode* xob_trap(XobParse& p, XobNode* name, XobNode* param, XobNode* first, XobNode* second);
XobNode* xob_justify(XobParse& p, XobNode* name, XobNode* lines, XobNode* comment, XobNode* all,
                     XobNode* position);
XobNode* xob_position_by_name(XobParse& p, XobNode* filename, XobNode* fullname, XobNode* line, XobNode* row);
XobNode* xob_position_by_number(XobParse& p, XobNode* filenum, XobNode* line, XobNode* row);
XobNode* xob_blocks_append(XobParse& p, XobNode* list, XobNode* block);
