// Script files: the stack of open scripts (INCLUDE PTU), the file
// operations on include, source and script files, the INCLUDE statement and
// the include scan that records included files and finds the source's version.
#pragma once

#include <string>

// Kinds of input files and actions of ptu_maj_fic.
enum FileKind : int { F_INC = 0, F_SOURCE = 1, F_PTU = 2 };
enum FileAction : int {
  A_OUVRIR = 0, A_OUVRIR_ECR = 1, A_FERMER_SAUV = 2, A_FERMER_DEL = 3, A_RESETER = 4
};

// Opens a script as the innermost one; false (LIGNTRAIT) when it is open already.
bool ptu_open_script_file(const std::string& path);
// Closes the innermost script and pops its frame.
void ptu_close_script_file();
// True while the innermost script was opened by INCLUDE PTU.
bool ptu_in_included_script();
// Number of open scripts.
int ptu_script_depth();
// Makes the innermost script the current file and its resume line the current line.
void ptu_restore_script_position();
// Reads the next line of the innermost script (advancing the current line);
// false at its end.
bool ptu_read_script_line(std::string& line);
// Keeps the line that ended an INCLUDE statement (null: none, it ended the
// file) and its number in the including frame, and gives it back once.
void ptu_save_including_line(const std::string* line, int line_number);
bool ptu_including_saved_line(std::string& line);
// The file index of the innermost script (0 outermost, k for the k-th included).
int ptu_script_file_index();
// Reads the next directive line ("#" line) of the current script, without its first character.
bool ptu_read_directive_line(std::string& line);
// File operations on include, source and script files.
int ptu_maj_fic(int action, int kind, const std::string& name);
bool ptu_read_file_line(int kind, std::string& line);
// The INCLUDE statement (CODE, PTU or SEGMENT).
void ptu_include_statement(const std::string& operand);
// The I record text of an included file.
std::string ptu_tdc_include_text(const std::string& name, const std::string& including);
// The readable path of an include file, or "" (the name, then each -INCL directory).
std::string ptu_resolve_include_path(const std::string& name);
// Records the includes of a file as I records (without analysis, breadth
// first through the files found) and finds the version after `strver`.
std::string ptu_scan_includes_and_version(const std::string& path, int kind,
                                          const std::string& strver);
// Closes every script still open.
void ptu_close_all_scripts();
