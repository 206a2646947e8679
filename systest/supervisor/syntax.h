// Syntax tree of a supervisor script and its parser.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace spv {

// Node kinds of the syntax tree.
enum NodeKind : int {
  N_PROGRAM = 0, N_INCLUDE = 1, N_HOST = 2, N_LIST = 3, N_SHELL = 4, N_COPY_TO = 5, N_COPY_FROM = 6,
  N_EXECUTE = 7, N_IF = 8, N_WHILE = 11, N_ASSIGN = 12, N_NUMBER = 13, N_PLUS = 14, N_MINUS = 15,
  N_DIV = 16, N_MUL = 17, N_OR = 18, N_AND = 19, N_NE = 20, N_GT = 21, N_GE = 22, N_LT = 23,
  N_LE = 24, N_NOT = 25, N_PAREN = 26, N_RENDEZVOUS = 27, N_ENDOF = 28, N_WORD = 30, N_STRING = 31,
  N_EQ = 34, N_HOSTPART = 35, N_REST = 36, N_NEG = 38, N_MOD = 39, N_PRINT = 40, N_PRINTLN = 41,
  N_TRACE_ON = 42, N_TRACE_OFF = 43, N_COPY_TO_TEXT = 44, N_COPY_FROM_TEXT = 45, N_STATUS = 46,
  N_DELETE = 47, N_ERROR_ON = 48, N_ERROR_OFF = 49, N_EXIT = 50, N_MEMBERS = 51, N_TIMEOUT = 52,
  N_DO = 53, N_STOP = 54, N_MKDIR = 55, N_RMDIR = 56, N_CHDIR = 57, N_SET = 58, N_UNSET = 59,
  N_PAIR = 60, N_HOSTNAME = 61, N_PORT = 62, N_PAUSE = 63, N_ENVREF = 64
};

// One node: kind, three children, where it was written and its text.
struct Node {
  int kind = 0;
  Node* first = nullptr;
  Node* second = nullptr;
  Node* third = nullptr;
  int line = 0;
  const std::string* file = nullptr;  // the script file that holds it
  std::string text;
};

// A parsed script: the root node, the files read and the storage of every node.
struct Program {
  Node* root = nullptr;
  std::vector<std::string> files;
  std::deque<Node> nodes;
  std::deque<std::string> file_names;  // stable storage for Node::file
};

// Reads and parses the script `file_name`; syntax errors are reported and
// counted through the message layer; an unreadable script is fatal.
std::unique_ptr<Program> parse_script(const std::string& file_name);

}  // namespace spv
