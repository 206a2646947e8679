// Checked file operations of the script tools, the studio log of generated
// files, and the framed header of listings. File faults are fatal; a
// generated file still open at a fatal or internal end is deleted.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/files_messages.h"
#include "foundation/files_settings.h"

// Closes and deletes every generated file held in the settings' slots.
void gio_discard_generated();

// Creates `name` for writing and reading (fatal IMPOUVFIC on failure) and
// announces it in the studio log by its kind; returns 1.
int gio_create_output(const char* name, FILE*& stream);
// Announces in the studio log, by its kind, a generated file that was
// written under another name and has just been put in place as `name`.
void gio_announce_output(const char* name);
// Opens `name` for reading; false on failure, without a message.
bool gio_try_open_read(const char* name, FILE*& stream);
// Opens `name` for reading (fatal IMPOUVFIC on failure); returns true.
bool gio_open_read(const char* name, FILE*& stream);
// Opens `name` for appending and reading (fatal IMPOUVFIC on failure); returns true.
bool gio_open_append(const char* name, FILE*& stream);
// Rewinds the stream (fatal IMPRESFIC when it is in error); returns 1.
int gio_rewind(const char* name, FILE* stream);
// Closes the stream (nothing for none) and, with `remove_file`, deletes the
// file; fatal IMPFERFIC when either fails.
void gio_close(const char* name, FILE*& stream, int remove_file);
// Closes an open stream and deletes the file (when `name` is not empty), without messages.
void gio_discard(const char* name, FILE*& stream);
// Writes `text` and a line end (fatal IMPECRFIC when the stream is in error);
// returns the number of characters written.
int gio_write_line(const char* name, FILE* stream, std::string_view text);
// Reads one line without its trailing CR and LF; empty at the end of the file.
void gio_get_line(FILE* stream, std::string& text);
// Reads one line (at most size - 1 characters when size > 0) without its
// trailing CR and LF; 0 for no stream or an empty line at the end of the file.
int gio_read_line(FILE* stream, std::string& text, int size = 0);
// Writes `text` framed between "* " and " *" as 72-column lines, wrapped at
// blanks, commas and before "/".
void gio_write_framed_line(const char* name, FILE* stream, std::string_view prefix,
                           std::string_view suffix, std::string_view text);
// Writes the framed header of a listing: tool and version, command, file, date.
void gio_write_listing_header(const char* name, FILE* stream, std::string_view prefix,
                              std::string_view suffix, std::string_view command,
                              std::string_view date);
