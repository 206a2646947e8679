// Database tests of the C compiler (-LANGUAGE=CSQL): the statements ACCESS,
// SERVICE_ACCESS, TABLE and INIT_BASE, the accesses they declare per
// nesting level, and the harness statements that drive the databases
// through the runtime's database macros around the tested call.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One TABLE statement: a column of database test.
struct PtucTableColumn {
  std::string table;             // lower case
  std::string init;              // file, list of files, or the value-table lookup of one
  std::string va;                // file or list of files
  std::string vo;                // the file the table is unloaded into after the call
  std::vector<std::string> limits;  // INCLUS or EXCLUS field names, lower case
  int limit_mode = 0;            // 0 none, 1 INCLUS, 2 EXCLUS
  bool init_file = false;        // INIT = file
  bool init_list = false;        // INIT DANS [files]
  bool init_linked = false;      // INIT (variable) DANS [files]
  bool init_keep = false;        // INIT ==
  bool va_file = false;          // VA = file
  bool va_list = false;          // VA DANS [files] (with or without a link)
  bool va_none = false;          // VA ==
  bool va_learned = false;       // VA => file in learn mode
  std::string init_link, va_link;
  int init_count = 0, va_count = 0;
  int init_level = 0, init_loop = 0, va_level = 0, va_loop = 0;
};

// The statements; each reports its own diagnostics.
void ptuc_access(const std::string& operand);
void ptuc_service_access(const std::string& operand);
void ptuc_table(const std::string& operand);
void ptuc_init_base(const std::string& operand);

// The table description "name, INIT ..., VA ... [, INCLUS|EXCLUS = [...]]";
// false after its diagnostics.
bool ptuc_parse_table_column(const std::string& text, PtucTableColumn& column);
// The checks of a column: its files found (their names resolved), its
// linked lists, its table and fields in the known schema; false after its
// diagnostics.
bool ptuc_check_table_column(PtucTableColumn& column);

// The tables and fields of a base as its schema helper answers them (one
// table a line: its name, then its fields, separated by tabs); false when
// the helper could not connect (the check of names is then off).
bool ptuc_schema_read_lines(const std::string& base, const std::vector<std::string>& lines);
// True while table and field names are checked against the schema.
bool ptuc_schema_check_on();

// The database parts of the block structure.
void ptuc_database_service_start();  // accesses of level 0
void ptuc_database_test_start();     // base initialisation, accesses of level 1
void ptuc_database_element_end();    // disconnections, accesses of levels 3 and 2 ended
void ptuc_database_test_end();       // accesses of level 1 ended
void ptuc_database_service_end();    // accesses of level 0 ended
void ptuc_database_level_released(int level);
void ptuc_database_main_start();     // start of the database runtime, tables saved
void ptuc_database_main_end();       // tables restored
// The database parts of an environment in use (its TABLE statements).
void ptuc_database_environment(const std::vector<std::pair<int, std::string>>& statements,
                               bool after_variables);
// Masks the passwords of ACCESS statements in a script line of the listing.
void ptuc_mask_password(std::string& line);
