// The level-1 markup writer: tags assembled in growable strings and written
// to the caller's stream, the element stack, node levels and generated tags.
#include "reports/xmlwriter/xmllevel1.h"

#include <QCoreApplication>
#include <QString>

#include <cstring>

namespace {

[[maybe_unused]] const char ident[] = "@(#) Kolvane level-1 markup writer 7.0.0.1";

struct XmlWriterState {
  std::vector<unsigned char> stack;  // XmlElementStack, innermost last
  int level = 0;
  std::string level_text = "0";
  bool counting = false;
  long tag_counter = 1;
  std::optional<std::string> exact_tag;   // xml_set_tag: the whole next tag
  std::optional<std::string> preset_tag;  // xml_preset_tag: the base of the next tag
};

XmlWriterState g_xml;

void set_level(int level) {
  g_xml.level = level;
  g_xml.level_text = std::to_string(level);
}

void put(FILE* file, const std::string& text) {
  if (file && !text.empty()) std::fwrite(text.data(), 1, text.size(), file);
}

// Appends ` NAME="value"`; nothing for an absent value.
void attr(std::string& out, const char* name, const char* value, bool escaped) {
  if (!value) return;
  out += ' ';
  out += name;
  out += "=\"";
  out += escaped ? xml_escape(value) : std::string(value);
  out += '"';
}

// COLSPAN and ROWSPAN ("0" when absent) and STYLE of a cell, unescaped.
std::string cell_attributes(const char* colspan, const char* rowspan, const char* style) {
  std::string a;
  attr(a, "COLSPAN", colspan ? colspan : "0", false);
  attr(a, "ROWSPAN", rowspan ? rowspan : "0", false);
  attr(a, "STYLE", style, false);
  return a;
}

// NAME (escaped) and STYLE of an image or anchor.
std::string named_attributes(const char* name, const char* style) {
  std::string a;
  attr(a, "NAME", name, true);
  attr(a, "STYLE", style, false);
  return a;
}

void open_element(FILE* file, int code, const std::string& attributes) {
  put(file, "<" + std::string(xml_element_name(code)) + attributes + ">");
  xml_stack_push_node(file, code);
}

// The next generated tag for `base`, then the counter moves on.
std::string take_tag(const char* base) {
  std::string tag = xml_make_tag(base);
  xml_next_tag_counter();
  return tag;
}

const char* text_of(const XmlItem& item, std::string& scratch) {
  if (item.code == XI_COLSPAN_INT || item.code == XI_ROWSPAN_INT) {
    scratch = std::to_string(item.number);
    return scratch.c_str();
  }
  return item.text ? item.text->c_str() : nullptr;
}

// Reads the items of a composite operation in order, each group optional.
class ItemReader {
 public:
  explicit ItemReader(const XmlItems& items) : m_items(items) {}
  // The value of the next item when it has one of the codes, and moves past it.
  bool take(std::initializer_list<int> codes, const char** value) {
    if (m_at >= m_items.size()) return false;
    const XmlItem& item = m_items[m_at];
    for (int code : codes)
      if (item.code == code) {
        *value = text_of(item, m_scratch[m_at % 8]);
        ++m_at;
        return true;
      }
    return false;
  }

 private:
  const XmlItems& m_items;
  std::size_t m_at = 0;
  std::string m_scratch[8];
};

// A node description at the head of a row's items: opens the node; true when one was opened.
bool open_row_node(FILE* file, ItemReader& in) {
  const char *name = nullptr, *type = nullptr, *state = nullptr, *sum = nullptr, *icon = nullptr;
  if (!in.take({XI_NODE_NAME}, &name)) return false;
  in.take({XI_NODE_TYPE}, &type);
  in.take({XI_NODE_STATE}, &state);
  in.take({XI_NODE_SUM}, &sum);
  in.take({XI_ICON}, &icon);
  xml_open_node(file, name, type, state, sum, icon);
  return true;
}

struct CellItems {
  const char *colspan = nullptr, *rowspan = nullptr, *style = nullptr, *text = nullptr;
};

// Opens the link of codes 7, 8 and 1 when the items hold one.
void open_item_link(FILE* file, ItemReader& in) {
  const char *target = nullptr, *method = nullptr, *style = nullptr;
  if (!in.take({XI_TARGET}, &target)) return;
  const bool popup = in.take({XI_METHOD}, &method);
  in.take({XI_STYLE}, &style);
  if (popup)
    xml_open_popup_link(file, target, method, style);
  else
    xml_open_link(file, target, style);
}

// A row (inside a node when the items begin with one) of CELL_TEXT cells,
// or of CELL cells each holding an optional link and a TEXT.
void write_row(int count, FILE* file, const XmlItems& items, bool cells) {
  ItemReader in(items);
  const bool node = open_row_node(file, in);
  const char* style = nullptr;
  in.take({XI_STYLE}, &style);
  xml_open_row(file, style);
  for (int i = 0; i < count; ++i) {
    CellItems cell;
    in.take({XI_COLSPAN, XI_COLSPAN_INT}, &cell.colspan);
    in.take({XI_ROWSPAN, XI_ROWSPAN_INT}, &cell.rowspan);
    in.take({XI_STYLE}, &cell.style);
    if (!cells) {
      in.take({XI_TEXT}, &cell.text);
      xml_write_cell_text(file, cell.colspan, cell.rowspan, cell.style, cell.text);
      continue;
    }
    xml_open_cell(file, cell.colspan, cell.rowspan, cell.style);
    open_item_link(file, in);
    const char* text_style = nullptr;
    in.take({XI_STYLE}, &text_style);
    in.take({XI_TEXT}, &cell.text);
    xml_write_text(file, text_style, cell.text);
    xml_close_until(file, XML_CELL);
  }
  xml_close_until(file, node ? XML_NODE : XML_ROW);
}

}  // namespace

const char* xml_element_name(int code) {
  static const char* const names[] = {"XROD",   "XROD:NODE", "REPDOC",    "FONTS",   "COLORS", "STYLES", "FONT",
                                      "COLOR",  "STYLE",     "DOCUMENT",  "SECTION", "TABLE",  "ROW",    "CELL",
                                      "CELL_TEXT", "HEADER", "FOOTER",    "LIST",    "TITLE",  "LINK",   "POPUP_LINK",
                                      "TEXT",   "IMAGE",     "TAG",       "INDEX",   "SUMMARY", "PARAGRAPH"};
  if (code < XML_XROD || code > XML_PARAGRAPH) return nullptr;
  return names[code - XML_XROD];
}

void xml_init_module() {}

void xml_init_stack() {
  xml_init_module();
  g_xml = XmlWriterState{};
  g_xml.stack.reserve(128);
  set_level(0);
}

void xml_end_stack() {
  g_xml.stack.clear();
  g_xml.stack.shrink_to_fit();
  xml_free_module();
}

void xml_free_module() {}

void xml_writer_release() {
  xml_end_stack();
}

void xml_write_header(FILE* file) {
  put(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?> \n");
}

void xml_open_xrod(FILE* file) {
  open_element(file, XML_XROD, "");
}

void xml_open_repdoc(FILE* file) {
  open_element(file, XML_REPDOC, "");
}

void xml_open_node(FILE* file, const char* name, const char* type, const char* state, const char* sum,
                   const char* icone) {
  std::string a;
  attr(a, "name", name ? name : " ", true);
  attr(a, "type", type ? type : " ", false);
  attr(a, "state", state, false);
  attr(a, "sum", sum, false);
  attr(a, "icone", icone, false);
  open_element(file, XML_NODE, a);
  if (g_xml.counting) set_level(g_xml.level + 1);
}

void xml_open_document(FILE* file, const char* title, const char* style, const char* tag_base) {
  std::string a;
  attr(a, "TITLE", title ? title : " ", true);
  if (tag_base) attr(a, "TAG", take_tag(tag_base).c_str(), true);
  attr(a, "STYLE", style, false);
  open_element(file, XML_DOCUMENT, a);
}

void xml_open_section(FILE* file, const char* style, bool with_tag) {
  std::string a;
  if (with_tag) attr(a, "TAG", take_tag("SECTION").c_str(), true);
  attr(a, "STYLE", style, false);
  open_element(file, XML_SECTION, a);
}

void xml_open_title(FILE* file, const char* level, const char* style, bool with_tag) {
  std::string a;
  attr(a, "LEVEL", level ? level : "0", false);
  if (with_tag) attr(a, "TAG", take_tag("TITLE").c_str(), true);
  attr(a, "STYLE", style, false);
  open_element(file, XML_TITLE, a);
}

void xml_open_table(FILE* file, const char* border, const char* width, const char* style) {
  std::string a;
  attr(a, "BORDER", border ? border : "0", false);
  attr(a, "WIDTH", width, false);
  attr(a, "STYLE", style, false);
  open_element(file, XML_TABLE, a);
}

void xml_open_row(FILE* file, const char* style) {
  std::string a;
  attr(a, "STYLE", style, false);
  open_element(file, XML_ROW, a);
}

void xml_open_cell(FILE* file, const char* colspan, const char* rowspan, const char* style) {
  open_element(file, XML_CELL, cell_attributes(colspan, rowspan, style));
}

void xml_open_link(FILE* file, const char* target, const char* style) {
  std::string a;
  attr(a, "TARGET", target ? target : " ", true);
  attr(a, "STYLE", style, false);
  open_element(file, XML_LINK, a);
}

void xml_open_popup_link(FILE* file, const char* target, const char* method, const char* style) {
  std::string a;
  attr(a, "TARGET", target ? target : " ", true);
  attr(a, "METHOD", method ? method : "BULLETED", false);
  attr(a, "STYLE", style, false);
  open_element(file, XML_POPUP_LINK, a);
}

void xml_write_text(FILE* file, const char* style, const char* text) {
  std::string a;
  attr(a, "STYLE", style, false);
  put(file, "<TEXT" + a + ">" + (text ? xml_escape(text) : std::string()) + "</TEXT>\n");
}

void xml_write_cell_text(FILE* file, const char* colspan, const char* rowspan, const char* style, const char* text) {
  put(file, "<CELL_TEXT" + cell_attributes(colspan, rowspan, style) + ">" + (text ? xml_escape(text) : std::string()) + "</CELL_TEXT>\n");
}

void xml_write_image(FILE* file, const char* name, const char* style) {
  put(file, "<IMAGE" + named_attributes(name, style) + "/>\n");
}

void xml_write_anchor(FILE* file, const char* name, const char* style) {
  put(file, "<TAG" + named_attributes(name, style) + "/>\n");
}

void xml_write_page_break(FILE* file) {
  xml_write_empty_element(file, "PAGE_BREAK");
}

void xml_write_comment(FILE* file, const char* text) {
  if (!text) return;
  // A comment may not hold "--": every second dash of a run is set apart.
  std::string body;
  for (const char* p = text; *p; ++p) {
    if (*p == '-' && !body.empty() && body.back() == '-') body += ' ';
    body += *p;
  }
  put(file, "<!-- " + body + " -->\n");
}

bool xml_close_until(FILE* file, int code) {
  while (!g_xml.stack.empty()) {
    const int top = g_xml.stack.back();
    xml_write_tag(file, xml_element_name(top), true);
    if (top == XML_NODE && g_xml.counting) set_level(g_xml.level - 1);
    const bool more = xml_stack_pop_node();
    if (top == code) return more;
  }
  return false;
}

bool xml_close(FILE* file, int code) {
  return xml_close_until(file, code);
}

void xml_write_row(int count, FILE* file, const XmlItems& items) {
  write_row(count, file, items, false);
}

void xml_write_cell_row(int count, FILE* file, const XmlItems& items) {
  write_row(count, file, items, true);
}

void xml_write_texts(int count, FILE* file, const XmlItems& items) {
  ItemReader in(items);
  for (int i = 0; i < count; ++i) {
    const char *style = nullptr, *text = nullptr;
    in.take({XI_STYLE}, &style);
    in.take({XI_TEXT}, &text);
    xml_write_text(file, style, text);
  }
}

void xml_write_title(int count, bool with_tag, FILE* file, const char* level, const XmlItems& items) {
  ItemReader in(items);
  const char* style = nullptr;
  in.take({XI_STYLE}, &style);
  xml_open_title(file, level, style, with_tag);
  open_item_link(file, in);
  for (int written = 0; written < count;) {
    const char* name = nullptr;
    if (in.take({XI_ICON}, &name)) {
      xml_write_image(file, name, nullptr);
      continue;
    }
    const char *text_style = nullptr, *text = nullptr;
    in.take({XI_STYLE}, &text_style);
    in.take({XI_TEXT}, &text);
    xml_write_text(file, text_style, text);
    ++written;
  }
  xml_close_until(file, XML_TITLE);
}

void xml_set_tag(const char* text) {
  g_xml.exact_tag = text ? std::optional<std::string>(text) : std::nullopt;
}

void xml_preset_tag(const char* text) {
  g_xml.preset_tag = text ? std::optional<std::string>(xml_escape(text)) : std::nullopt;
}

void xml_set_tag_counter(long n) {
  g_xml.tag_counter = n;
}

void xml_next_tag_counter() {
  ++g_xml.tag_counter;
}

std::string xml_make_tag(const char* base) {
  std::string tag;
  if (g_xml.exact_tag)
    tag = *g_xml.exact_tag;
  else
    tag = (g_xml.preset_tag ? *g_xml.preset_tag : std::string(base ? base : "")) + "x" +
          std::to_string(g_xml.tag_counter);
  g_xml.exact_tag.reset();
  g_xml.preset_tag.reset();
  return tag;
}

std::string xrd_tag_from_text(const char* text) {
  if (!text) return "TAG";
  std::string tag;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') tag += *p;
  return tag;
}

void xml_node_depth_inc() {
  set_level(g_xml.level + 1);
}

void xml_node_depth_dec() {
  set_level(g_xml.level - 1);
}

void xml_format_int(int n) {
  set_level(n);
}

int xml_node_depth() {
  return g_xml.level;
}

const char* xml_node_depth_text() {
  return g_xml.level_text.c_str();
}

void xml_freeze_node_depth(bool frozen) {
  g_xml.counting = !frozen;
}

std::string xml_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string xml_clean_text(const QString& text) {
  QString clean;
  clean.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      clean += QString::asprintf("\\%03o", static_cast<unsigned>(c));
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      clean += text.at(i);
      clean += text.at(++i);
    } else if (QChar::isSurrogate(c) || c == 0xfffe || c == 0xffff) {
      clean += QChar(0xfffd);
    } else {
      clean += text.at(i);
    }
  }
  return clean.toUtf8().toStdString();
}

void xml_write_escaped(FILE* file, const char* text) {
  if (text) put(file, xml_escape(text));
}

void xml_write_tag(FILE* file, const char* name, bool closing) {
  if (!file || !name) return;
  put(file, closing ? "</" + std::string(name) + ">\n" : "<" + std::string(name) + ">");
}

void xml_write_empty_element(FILE* file, const char* name) {
  if (!file || !name) return;
  put(file, "<" + std::string(name) + "/>\n");
}

std::optional<std::string> xml_build_target(const char* file_name, long line) {
  if (!file_name || line == 0) return std::nullopt;
  return std::string(file_name) + " line " + std::to_string(line);
}

void xml_report_error(int code, const char* file_name) {
  QString text;
  const char* one = "%1 is the file name of the tool involved";
  const char* two = "%1 is the file name of the tool involved, %2 a name of file";
  switch (code) {
    case 0: text = QCoreApplication::translate("Error message for the xml_api", "%1: Not enought memory.", one); break;
    case 1:
      text = QCoreApplication::translate("Error message for the xml api", "%1: Unable to write to file \"%2\".", two);
      break;
    case 2:
      text = QCoreApplication::translate("Error message for the xml api", "%1: Unable to open file \"%2\".", two);
      break;
    default: text = QCoreApplication::translate("Error message for the xml_api", "%1: Unknown error.", one);
  }
  text = text.arg(QStringLiteral("xml_level1"));
  if (code == 1 || code == 2) text = text.arg(QString::fromLocal8Bit(file_name ? file_name : ""));
  const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
  std::fflush(stdout);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

void xml_stack_push_node(FILE*, int code) {
  g_xml.stack.push_back(static_cast<unsigned char>(code));
}

bool xml_stack_pop_node() {
  if (!g_xml.stack.empty()) g_xml.stack.pop_back();
  return !g_xml.stack.empty();
}

std::size_t xml_stack_depth() {
  return g_xml.stack.size();
}
