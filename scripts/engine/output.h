// Output files of a compilation (written under temporary names and renamed
// at a good end), the deferred sections of tests and elements, the line
// writers with wrapping at column 80 and the head of the listing file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A generated file: lines go to an exclusively created temporary beside the
// final name, which replaces the final file only when the run ends well.
class OutputFile {
public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates the temporary; fatal IMPOUVFIC when it cannot be made.
  void create(const std::string& final_path);
  // Writes the text and a newline; fatal IMPECRFIC on a write error.
  void write_line(std::string_view text);
  bool is_open() const { return m_stream != nullptr; }
  const std::string& path() const { return m_final; }
  FILE* stream() const { return m_stream; }
  // Closes the file: kept, it replaces the final file and is announced in
  // the studio log; not kept, the temporary and any older final file go.
  void close(bool keep);
  // Closes and deletes the temporary without any message.
  void discard();

private:
  FILE* m_stream = nullptr;
  std::string m_final;
  std::string m_temp;
  int m_signal_slot = -1;
};

// A C string literal of `text`: quotes, backslashes and control characters escaped.
std::string gen_c_string(std::string_view text);
// The quoted file name of an include line; a name that cannot stand in an
// include line (a double quote or a control character) ends the run (CHARINVAL).
std::string gen_include_name(std::string_view path);
// Ends the run (fatal CHARINVAL) when `name` holds a control character.
void ptu_check_name_characters(const std::string& name);
// Deletes the temporaries of every output still open (async-signal-safe).
void ptu_discard_outputs_on_signal();
// Closes and deletes every output still open, without messages.
void ptu_discard_outputs();

// --- The outputs of a compilation. ---

// Creates the generated file (slot 1) and writes its listing header.
bool ptu_open_generated(const std::string& name, int language_index, const std::string& echo,
                        const std::string& date);
// Creates the class-part file and writes its listing header.
bool ptu_open_class_part(const std::string& name, int language_index, const std::string& echo,
                         const std::string& date);
// Creates the constants file when a name is given (empty: none).
bool ptu_open_const_file(const std::string& name, int language_index, const std::string& echo,
                         const std::string& date);
// Closes one output; `remove` drops it (errors were counted).
void ptu_close_generated(bool remove);
void ptu_close_class_part(bool remove);
void ptu_close_const_file(bool remove);
bool ptu_const_file_open();

// --- Line writers. ---

// The separate-units target: while on, what would go to the generated file
// is kept aside (the subunits of a harness whose test procedures are
// separate); the kept lines are taken back at the end.
void gen_set_separate_output(bool on);
std::vector<std::string> gen_take_separate_lines();

// The current output: the element section while a test and an element
// section are open, the test section while only that one is, else the generated file.
void gen_write_line(std::string_view text);
// With wrapping: the test section while it is open, else the generated file.
void gen_write_wrapped(std::string_view text, int language_code);
// With wrapping, to the generated file, only while the test section is open.
void gen_write_wrapped_main(std::string_view text, int language_code);
// To the test's closing part, only while the test section is open.
void gen_write_test_trailer(std::string_view text);
// With wrapping, to the element's check part, while description records are enabled.
void gen_write_element_trailer(std::string_view text, int language_code);
// To the program-start and the program-end sections.
void gen_write_start_section(std::string_view text);
void gen_write_end_section(std::string_view text);
// To the class-part file (wrapped for language codes other than 3, 4 and 6).
void gen_write_wrapped_aux(std::string_view text, int language_code);
// To the constants file when open; gen_write_const_line also to the generated file.
void gen_write_const_only(std::string_view text);
void gen_write_const_line(std::string_view text);
// Opens a deferred section: 0 test, 1 element, 3 program start, 4 program end, 6 redirection.
bool gen_open_section(int kind);
// Merges a deferred section into the output around it and closes it.
bool gen_flush_section(int kind);
bool gen_section_open(int kind);

// Splits a text into the pieces that wrapping at column 80 writes.
std::vector<std::string> gen_wrap_pieces(std::string_view text, int language_code);

// Writes the head of the listing file (through the message file).
void ptu_write_listing_header(const std::string& title, const std::string& listing,
                              const std::string& echo, const std::string& date);

// --- Counters of the harness emission. ---

// Restarts the J loop numbers (at every TEST).
void gen_reset_loop_index();
// The number of the last J loop variable of the test.
int gen_loop_index();
// The number the next J loop variable will get.
int gen_next_loop_index();
// Advances the J loop number and returns it.
int gen_take_loop_index();
// Advances the table number and returns it.
int gen_take_table_number();
