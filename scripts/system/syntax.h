// The syntax tree of a system-test script and the front end that builds it:
// the scanner of the script language (with INCLUDE) and its LALR(1) parser.
#pragma once

#include "scripts/system/paths.h"

#include <string>
#include <vector>

// Node kinds (children in the order child1, child2, child3).
enum SyntaxKind : int {
  SN_TRIGGER_ARG_ELEMENT = 0,  // expression; next
  SN_CALL_ARG_ELEMENT = 1,     // argument; next
  SN_CALL = 2,                 // procedure name; argument list; call return or none
  SN_WHEN_BRANCH = 3,          // label list; statements
  SN_CASE = 4,                 // expression; branch list
  SN_WHEN_BRANCH_ELEMENT = 5,  // branch; next
  SN_COMMENT = 6,              // text
  SN_NUMBER = 7,               // number or character constant: text
  SN_DEF_TRIGGER = 8,          // expression; trigger argument list
  SN_DISABLE_CLEANUP = 9,      // identifier
  SN_ELSE = 10,                // statements
  SN_EMPTY = 11,
  SN_ENABLE_CLEANUP = 12,      // identifier
  SN_ERROR = 14,
  SN_EXIT = 17,
  SN_ARG_VALUE = 18,           // expression; after the first "@"; after the second "@"
  SN_FAMILY_NAME_ELEMENT = 20, // identifier; next
  SN_FAMILY = 21,              // name list
  SN_IDENTIFIER = 22,          // text (plain or qualified)
  SN_IF = 23,                  // condition; THEN statements; ELSE part or empty
  SN_INCLUDE = 24,
  SN_INITIALIZATION = 27,      // call form: identifier; -; arguments. Block: -; statements; block start
  SN_BLOCK_DECL_ELEMENT = 33,  // declaration; -; next (inside an INSTANCE declaration block)
  SN_FILTER = 35,              // "%" filter: its letters
  SN_HEADER = 36,              // three header fields
  SN_INSTRUCTION_LINE = 37,    // execution filter or none; instruction
  SN_INSTRUCTION_ELEMENT = 38, // instruction line; next (inside an instance section)
  SN_HASH_LINE = 39,           // native "#" line: text
  SN_AT_LINE = 40,             // native "@" line: text
  SN_FILTER2 = 41,             // "%%" filter: "%" and the letters
  SN_PROC = 42,                // name; parameter list or none; statements
  SN_SCRIPT = 43,              // header; declaration list; scenario item list
  SN_SCENARIO = 44,            // name; body
  SN_SCENARIO_ITEM_ELEMENT = 45,  // item; next
  SN_TRIGGER = 46,             // identifier; name list
  SN_TRIGGER_NAME_ELEMENT = 47,   // identifier; next
  SN_OTHERS = 48,
  SN_REF_ARG = 55,             // argument value
  SN_SET = 56,                 // string
  SN_STRING = 59,              // text with its quotes
  SN_TERMINATION = 62,         // as SN_INITIALIZATION
  SN_PLAIN_ARG = 63,           // argument value
  SN_UNSET = 68,               // string
  SN_VAR = 77,                 // expression; value node (102, 103 or 106)
  SN_WAITTIL = 78,             // condition; timeout
  SN_WHEN_LABEL_ELEMENT = 79,  // label value; next
  SN_WHILE = 80,               // condition; statements
  SN_FD_ADD = 81,              // expression; expression
  SN_FD_DEL = 82,              // expression
  SN_EXCEPTION = 93,           // as SN_INITIALIZATION
  SN_CALL_RETURN = 94,         // expression; expression after "@" or none
  SN_NATIVE_EXPR = 95,         // text
  SN_ENV_VARIABLE = 96,        // text
  SN_PARAM_ELEMENT = 97,       // parameter; next
  SN_PARAM = 98,               // type identifier; name identifier
  SN_STMT_ELEMENT = 99,        // instruction line or section start; section's instruction list; next
  SN_NATIVE_STMT_ELEMENT = 100,   // native line list or section start; section's lines; next
  SN_NATIVE_LINE_ELEMENT = 101,   // native line; next
  SN_INIT_VALUE = 102,         // INIT= value: the whole token
  SN_VA_VALUE = 103,           // VA= or EV= value: the whole token
  SN_SHARE = 104,              // identifier
  SN_RENDEZVOUS = 105,         // identifier
  SN_EV_SELF = 106,            // EV==
  SN_FORMAT = 107,             // FORMAT head; expression
  SN_FORMAT_HEAD = 108,        // text
  SN_DEF_MESSAGE = 109,        // expression; value node 103
  SN_CALLBACK = 110,           // callback name; callback source; statements
  SN_CALLBACK_SOURCE = 111,    // identifier; identifier; identifier in brackets or none
  SN_CALLBACK_NAME = 112,      // identifier; identifier
  SN_CHANNEL = 113,            // identifier; name list
  SN_CHANNEL_NAME_ELEMENT = 114,  // identifier; next
  SN_COMMTYPE = 115,           // identifier; identifier; property list or none
  SN_MESSAGE = 116,            // identifier; name list
  SN_MESSAGE_NAME_ELEMENT = 117,  // identifier; next
  SN_PROPERTY_ELEMENT = 118,   // property; next
  SN_NO_MESSAGE = 119,
  SN_MESSAGE_DATE = 120,
  SN_ADD_ID = 121,             // expression; expression
  SN_CLEAR_ID = 122,           // expression
  SN_MULTIPLEXING = 124,
  SN_EXPR_ELEMENT = 125,       // expression part; next
  SN_MATCHING = 126,           // identifier; identifier or none
  SN_MATCHED = 127,
  SN_NOTMATCHING = 128,
  SN_NOTMATCHED = 129,
  SN_TIMER = 130,              // identifier
  SN_RESET = 131,              // identifier
  SN_PAUSE = 132,              // expression
  SN_PRINT = 133,              // identifier; expression
  SN_SCENARIO_BODY = 134,      // LOOP count or none; FAMILY or empty; content
  SN_CATCH = 135,              // type identifier or none for "..."; procedure identifier
  SN_SEND = 136,               // send arguments
  SN_PROCSEND = 137,           // procsend name; procsend source; statements
  SN_PROCSEND_SOURCE = 138,    // identifier; identifier
  SN_PROCSEND_NAME = 139,      // identifier; identifier
  SN_SEND_ARGS = 140,          // identifier; identifier
  SN_INSTANCE_DECL_BLOCK = 141,   // instance name list; declaration list
  SN_DECLARE_INSTANCE = 142,   // instance name list
  SN_INSTANCE_NAME_ELEMENT = 143, // identifier; next
  SN_BLOCK_STMT_ELEMENT = 146, // as SN_STMT_ELEMENT
  SN_DECL_ELEMENT = 148,       // declaration or none; instance declaration or block or none; next
  SN_SECTION_START = 150,      // instance name list
  SN_SECTION_END = 151,
  SN_FLUSH_TRACE = 153,
  SN_TRACE_ON = 154,
  SN_TRACE_OFF = 155,
  SN_INTERSEND = 156,          // arguments
  SN_INTERSEND_ARGS = 157,     // expression; expression
  SN_INTERRECV = 158,          // arguments
  SN_INTERRECV_ARGS = 159,     // expression; expression or none
  SN_BLOCK_START = 163,
  SN_VIRTUAL_CALLBACK = 164,   // as SN_CALLBACK
  SN_VIRTUAL_PROCSEND = 165,   // as SN_PROCSEND
};

// One node of the syntax tree; never shared between parents.
struct SyntaxNode {
  int kind = SN_EMPTY;
  SyntaxNode* child1 = nullptr;
  SyntaxNode* child2 = nullptr;
  SyntaxNode* child3 = nullptr;
  int line = 0;                    // the scanner's line when the node was built
  bool has_text = false;
  std::string text;
  const char* file_name = nullptr; // owned by the script-file list
  int file_number = 0;
};

// Usage flags of a parse.
enum : int { PTS_USES_COMMTYPE = 1, PTS_USES_TRIGGER = 2 };

// What a parse gives.
struct ParseResult {
  SyntaxNode* root = nullptr;  // null when no complete script was read
  ScriptFileList files;        // the last file opened first, the main script last
  int usage_flags = 0;
};

// Reads the script `file_name` and what it includes (names tried as written,
// then in each of `include_dirs`) into a syntax tree. Syntax errors are
// reported and counted; a script that cannot be opened is fatal FICNOTOPN.
// `keep_comments` builds COMMENT nodes. The top level becomes one anonymous
// scenario.
void pts_run_front_end(const std::string& file_name, const std::vector<std::string>& include_dirs,
                       bool keep_comments, ParseResult& result);
// Frees a tree (texts included).
void pts_free_syntax_tree(SyntaxNode* node);
// The number of a syntax error's token in the scanner's table and the code
// it reports ("" for a token without one).
const char* pts_token_error_code(int token);
