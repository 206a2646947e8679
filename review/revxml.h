// The scanner of the code-review XML files: the rule configuration file
// (configuration mode) and the object files (object-file mode). It returns
// tokens with their text; the grammars of the readers give them meaning.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// What the scanner recognises.
enum class XmlToken {
  end,            // end of the input
  declaration,    // "<?xml" … "?>" on one line
  start_tag,      // "<" and a name; element: the element named, -1 for none
  end_tag,        // "</" name ">"; element as for start_tag
  bad_end_tag,    // "</" name not followed at once by ">"
  short_end_tag,  // "</>"
  text,           // any other text between tags
  attribute,      // a name inside a tag; attribute: the attribute named, -1 for none
  value,          // a double-quoted value (text without the quotes)
  equal,          // "=" inside a tag
  close,          // ">" ending a start tag
  empty_close,    // "/>" ending an empty-element tag
  other           // any other character inside a tag
};

enum class XmlMode { config, object };

// Elements and attributes of the configuration mode, in table order.
enum ConfigElement : int { CFG_GROUP = 0, CFG_RULE = 1 };
enum ConfigAttribute : int {
  CFG_NAME = 0, CFG_LABEL, CFG_SEVERITY, CFG_REPEAT, CFG_ERRMSG, CFG_PARAM
};

// Elements and attributes of the object-file mode, in table order.
enum ObjectElement : int {
  XOB_DECLARE = 0, XOB_DEFINE, XOB_ENUM, XOB_FIELD, XOB_FILENAME, XOB_FUNCTION, XOB_JUSTIFY,
  XOB_OBJECT, XOB_POSITION, XOB_REFERENCE, XOB_SOURCEFILE, XOB_TRAP, XOB_TYPEDEF, XOB_XOBJ
};
enum ObjectAttribute : int {
  XOA_ALL = 0, XOA_BASE, XOA_CLE, XOA_COMMAND, XOA_COMMENT, XOA_DATE, XOA_ENUM, XOA_FILENAME,
  XOA_FILENUM, XOA_FULLDEF, XOA_FULLNAME, XOA_INDIRECTION, XOA_LEVEL, XOA_LINE, XOA_MODE,
  XOA_NAME, XOA_NBLINE, XOA_PARAM, XOA_ROW, XOA_SCOPE, XOA_STORAGECLASS, XOA_STRUCT,
  XOA_SYSINCLUDE, XOA_TYPE
};

// One token.
struct XmlLexeme {
  XmlToken token = XmlToken::end;
  int element = -1;    // start_tag, end_tag
  int attribute = -1;  // attribute
  std::string text;    // the characters read (a value: without quotes; in
                       // object-file mode also with its entities replaced)
  int line = 1;        // line of the token, counted from 1
};

// The element of `mode` that `name` names in full or by a leading part
// (letter case ignored, first in table order), or -1.
int xml_element_of(XmlMode mode, std::string_view name);
// The attribute of `mode` that `name` names (letter case ignored), or -1.
int xml_attribute_of(XmlMode mode, std::string_view name);
// `text` with "&amp;", "&lt;", "&gt;", "&quot;" and (unless told not to)
// "&apos;" replaced.
std::string xml_unescape(std::string_view text, bool apostrophe = true);
// `text` with "&", "<", ">", the double quote and "'" written as entities.
std::string xml_escape(std::string_view text);

class XmlScanner {
public:
  // Reads `input` (not closed here) from its current position.
  XmlScanner(std::FILE* input, XmlMode mode);
  // Reads a text held in memory.
  XmlScanner(std::string_view text, XmlMode mode);
  ~XmlScanner();
  XmlScanner(const XmlScanner&) = delete;
  XmlScanner& operator=(const XmlScanner&) = delete;

  // The next token.
  XmlLexeme next();
  // Switches between the configuration and object-file vocabularies.
  void set_mode(XmlMode mode);
  XmlMode mode() const;
  // Line feeds read so far.
  int line_feeds() const;

  struct State;

private:
  std::unique_ptr<State> m_state;
};
