// Text helpers shared by the writers of the compiler's outputs.
#include "scripts/object/outputs.h"

#include <QString>

#include <cstdarg>
#include <cstdio>

std::string ot_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

FiText ot_escape_pooled(FiText text) {
  if (!text) return nullptr;
  if (text->find_first_of("\"\\") == std::string::npos) return text;
  return text_pool_intern(ot_escape(*text));
}

std::string ot_to_utf8(std::string_view text) {
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::string(text);
  const QByteArray utf8 = QString::fromLocal8Bit(text.data(), qsizetype(text.size())).toUtf8();
  return std::string(utf8.constData(), size_t(utf8.size()));
}

std::string ot_format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char small[512];
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string out;
  if (needed < 0) {
    va_end(args);
    return out;
  }
  if (size_t(needed) < sizeof small) {
    out.assign(small, size_t(needed));
  } else {
    out.resize(size_t(needed) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(size_t(needed));
  }
  va_end(args);
  return out;
}

std::string ot_comment_safe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') out += ' ';
  }
  return out;
}

std::string ot_literal_safe(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      out += ' ';
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string ot_identifier_safe(std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_') {
      out += c;
    } else {
      out += '_';
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return out;
}
