// C text of types and declarations, and the symbol-table listing.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "analysis/c/cana_symtab.h"

struct CanaExprNode;

// Appends the declaration text of a type in three parts (specifier, text
// before the declared name, text after it); always 1.
int cana_type_text_parts(CanaTypeDesc* type, std::string& base, std::string& prefix, std::string& suffix,
                         bool expand, const char* indent, int depth, int mode, bool chained);
// The same without the chained type words that follow a type.
int cana_type_to_text(CanaTypeDesc* type, std::string& base, std::string& prefix, std::string& suffix,
                      bool expand, const char* indent, int depth, int mode);
// The same with the chained type words.
int cana_type_to_text_chained(CanaTypeDesc* type, std::string& base, std::string& prefix, std::string& suffix,
                              bool expand, const char* indent, int depth, int mode);
// Appends the entry in the form the mode selects (declaration, return
// variable, call, prototype, stub header); always 1.
int cana_entry_to_text(CanaDecl* entry, std::string& out, const char* retName, int mode, bool expand,
                       const char* indent);
// Replaces out by the declaration with its storage word, initialiser and ";".
int cana_decl_to_text(CanaDecl* entry, std::string& out, const char* retName, int mode, bool expand,
                      bool storage, const char* indent);

// Writes one line of the listing (the text without its line end).
using CanaLineWriter = std::function<void(const char* fileName, FILE* file, const std::string& text)>;

// Writes the whole symbol-table listing; services is a list expression of
// service names (or null).
void cana_write_symbol_listing(FILE* file, const char* fileName, CanaSymbolTable* table,
                               const CanaExprNode* services, const char* tool, const char* version,
                               const char* command, const char* date, const CanaLineWriter& writer);
// Frames the text as comment lines 72 characters wide, filled with fill.
void cana_comment_line(std::string& text, const char* fill);
// The pieces of the listing, written through the line writer of the
// listing in progress: the framed header, a framed section title, the
// global variables, the locals of each listed service or of one, the
// declared tag types, one variable's line, one tag's block.
void cana_listing_header(FILE* file, const char* fileName, const char* tool, const char* version,
                         const char* command, const char* date);
void cana_listing_title(FILE* file, const char* fileName, const char* title);
void cana_listing_globals(FILE* file, const char* fileName, CanaSymbolTable* table);
void cana_listing_services(FILE* file, const char* fileName, CanaSymbolTable* table, const CanaExprNode* services);
void cana_listing_locals(FILE* file, const char* fileName, CanaSymbolTable* table, const char* service);
void cana_listing_types(FILE* file, const char* fileName, CanaSymbolTable* table);
void cana_listing_declaration(FILE* file, const char* fileName, CanaSymbolTable* table, CanaDecl* entry);
void cana_listing_tag(FILE* file, const char* fileName, CanaSymbolTable* table, CanaDecl* entry);
// Appends the description of a type in words of the run's language.
void cana_type_listing_text(CanaTypeDesc* type, std::string& text, const char* listedName);
