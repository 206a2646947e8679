// The level-1 markup writer of report documents (.xrd): elements written
// straight to an open stream, a stack of the open elements, the level of the
// XROD:NODE elements, generated tags and the escaping of texts. One document
// is written at a time: the writer keeps one state for the process.
#pragma once

#include <QString>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Codes of the elements the writer can leave open; the code names the
// element when it is closed.
enum XmlElementCode : unsigned char {
  XML_XROD = 10,
  XML_NODE = 11,
  XML_REPDOC = 12,
  XML_FONTS = 13,
  XML_COLORS = 14,
  XML_STYLES = 15,
  XML_FONT = 16,
  XML_COLOR = 17,
  XML_STYLE = 18,
  XML_DOCUMENT = 19,
  XML_SECTION = 20,
  XML_TABLE = 21,
  XML_ROW = 22,
  XML_CELL = 23,
  XML_CELL_TEXT = 24,
  XML_HEADER = 25,
  XML_FOOTER = 26,
  XML_LIST = 27,
  XML_TITLE = 28,
  XML_LINK = 29,
  XML_POPUP_LINK = 30,
  XML_TEXT = 31,
  XML_IMAGE = 32,
  XML_TAG = 33,
  XML_INDEX = 34,
  XML_SUMMARY = 35,
  XML_PARAGRAPH = 36,
};

// The element name of a code, or nullptr for a code without one.
const char* xml_element_name(int code);

// Codes of the items of the composite operations (rows, texts, titles).
enum XmlItemCode {
  XI_STYLE = 1,        // STYLE of the element the item precedes
  XI_COLSPAN = 2,      // COLSPAN of a cell, as text
  XI_COLSPAN_INT = 3,  // COLSPAN of a cell, as a number
  XI_ROWSPAN = 4,      // ROWSPAN of a cell, as text
  XI_ROWSPAN_INT = 5,  // ROWSPAN of a cell, as a number
  XI_TEXT = 6,         // the text of a cell or of a TEXT element
  XI_TARGET = 7,       // TARGET of a link around a title's (or cell's) content
  XI_METHOD = 8,       // METHOD: makes the link a popup link
  XI_LEVEL = 9,        // LEVEL of a title
  XI_NODE_NAME = 10,   // name of a node opened before a row
  XI_NODE_TYPE = 11,   // type of that node
  XI_NODE_STATE = 12,  // state of that node
  XI_NODE_SUM = 13,    // sum of that node
  XI_ICON = 14,        // icone of that node; in a title, the NAME of an image
};

// One item of a composite operation: a code and its text (nullptr: absent) or number.
struct XmlItem {
  int code;
  std::optional<std::string> text;
  long number = 0;
  XmlItem(int c, const char* t) : code(c), text(t ? std::optional<std::string>(t) : std::nullopt) {}
  XmlItem(int c, const std::string& t) : code(c), text(t) {}
  XmlItem(int c, const std::optional<std::string>& t) : code(c), text(t) {}
  XmlItem(int c, long n) : code(c), number(n) {}
  XmlItem(int c, int n) : code(c), number(n) {}
};
using XmlItems = std::vector<XmlItem>;

// --- Life cycle ---

// Makes the work buffers of the writer.
void xml_init_module();
// Resets the writer: empty stack, tag counter 1, no pending tag, node level 0 with counting off.
void xml_init_stack();
// Forgets every open element without writing it and releases the stack and the buffers.
void xml_end_stack();
// Releases the work buffers.
void xml_free_module();
// Empties the element stack without writing anything and releases the buffers.
void xml_writer_release();
// Writes the XML declaration line.
void xml_write_header(FILE* file);

// --- Opening operations: each writes the opening tag and pushes the element ---

void xml_open_xrod(FILE* file);
void xml_open_repdoc(FILE* file);
// XROD:NODE with name (escaped), type, and state, sum, icone when given; raises the node level when counting.
void xml_open_node(FILE* file, const char* name, const char* type, const char* state, const char* sum,
                   const char* icone);
// DOCUMENT with TITLE (escaped), TAG (generated from tag_base when one is given) and STYLE.
void xml_open_document(FILE* file, const char* title, const char* style, const char* tag_base);
// SECTION with a TAG generated from "SECTION" when asked, and STYLE.
void xml_open_section(FILE* file, const char* style, bool with_tag);
// TITLE with LEVEL ("0" when absent), a TAG generated from "TITLE" when asked, and STYLE.
void xml_open_title(FILE* file, const char* level, const char* style, bool with_tag);
// TABLE with BORDER ("0" when absent), WIDTH and STYLE.
void xml_open_table(FILE* file, const char* border, const char* width, const char* style);
void xml_open_row(FILE* file, const char* style);
// CELL with COLSPAN and ROWSPAN ("0" when absent) and STYLE, unescaped.
void xml_open_cell(FILE* file, const char* colspan, const char* rowspan, const char* style);
// LINK with TARGET (escaped, " " when absent) and STYLE.
void xml_open_link(FILE* file, const char* target, const char* style);
// POPUP_LINK with TARGET, METHOD ("BULLETED" when absent) and STYLE.
void xml_open_popup_link(FILE* file, const char* target, const char* method, const char* style);

// --- Whole elements ---

void xml_write_text(FILE* file, const char* style, const char* text);
void xml_write_cell_text(FILE* file, const char* colspan, const char* rowspan, const char* style, const char* text);
void xml_write_image(FILE* file, const char* name, const char* style);
// An anchor: the empty element TAG with NAME and STYLE.
void xml_write_anchor(FILE* file, const char* name, const char* style);
void xml_write_page_break(FILE* file);
// "<!-- text -->" and a line feed; a "--" inside the text or a '-' ending it is broken by a blank.
void xml_write_comment(FILE* file, const char* text);

// --- Closing ---

// Closes the innermost elements down to and including the first one of that
// code (everything when none is open); true when elements remain open.
bool xml_close_until(FILE* file, int code);
// The same as xml_close_until.
bool xml_close(FILE* file, int code);

// --- Composite operations ---

// A row of `count` CELL_TEXT cells, optionally inside a node opened before it.
void xml_write_row(int count, FILE* file, const XmlItems& items);
// A row of `count` CELL cells, each holding an optional link and a TEXT.
void xml_write_cell_row(int count, FILE* file, const XmlItems& items);
// `count` TEXT elements, each with an optional style.
void xml_write_texts(int count, FILE* file, const XmlItems& items);
// A TITLE holding an optional link, images and `count` texts.
void xml_write_title(int count, bool with_tag, FILE* file, const char* level, const XmlItems& items);

// --- Tags ---

// The next generated tag is exactly `text`, once.
void xml_set_tag(const char* text);
// The next generated tag takes `text` (escaped) in place of its base, still followed by its counter.
void xml_preset_tag(const char* text);
void xml_set_tag_counter(long n);
void xml_next_tag_counter();
// The next generated tag for `base`; clears the pending tags.
std::string xml_make_tag(const char* base);
// `text` with every blank removed ("TAG" for none).
std::string xrd_tag_from_text(const char* text);

// --- Node level ---

void xml_node_depth_inc();
void xml_node_depth_dec();
// Sets the node level.
void xml_format_int(int n);
int xml_node_depth();
// The node level as decimal text.
const char* xml_node_depth_text();
// True turns the counting of node levels off, false on.
void xml_freeze_node_depth(bool frozen);

// --- Other ---

// The text with '"', '&', '<' and '>' replaced by their entities.
std::string xml_escape(const std::string& text);
// The text as UTF-8 that an XML document can hold: control characters
// (tab aside) become a backslash and three octal digits, characters XML
// excludes become U+FFFD.
std::string xml_clean_text(const QString& text);
// Writes the escaped text; nothing for none.
void xml_write_escaped(FILE* file, const char* text);
// Writes the opening tag of `name`, or its closing tag and a line feed.
void xml_write_tag(FILE* file, const char* name, bool closing);
void xml_write_empty_element(FILE* file, const char* name);
// "<file name> line <line>", or nothing when the file name is none or the line 0.
std::optional<std::string> xml_build_target(const char* file_name, long line);
// Prints one of the writer's messages (0 memory, 1 write, 2 open) on the standard error stream.
void xml_report_error(int code, const char* file_name);
// Records an element as open; nothing is written.
void xml_stack_push_node(FILE* file, int code);
// Forgets the innermost open element; true when others remain open.
bool xml_stack_pop_node();
// The number of open elements.
std::size_t xml_stack_depth();
