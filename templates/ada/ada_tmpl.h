// The Ada test-template generator (dravostartADA): its run, the resolution
// of the tested, integrated and simulated units, the skeleton script of an
// Ada unit written from the front end's tree, and the output layer that
// folds the script's long lines.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct fe_node;

// --- The run ---------------------------------------------------------------

// The whole run of dravostartADA; returns the exit status.
int ada_tmpl_main(int argc, char** argv);
// Decodes the command line; the metrics directory, or null without -METRICS.
const char* ada_tmpl_decode_options(int argc, char** argv);
// Name completion, front-end start, backup and opening of the script: true
// when the run can go on.
bool ada_tmpl_open_script();
// Starts the front end and registers -ADALINK and -STANDARD.
void ada_tmpl_setup_front_end();
// Closes the script unless in metrics mode.
void ada_tmpl_close_script();
// True in metrics mode (-METRICS given).
bool ada_tmpl_metrics_mode();

// --- The generation --------------------------------------------------------

// The whole generation (or, in metrics mode, the metrics pass).
void lancer_generation();
// Resolves one argument (a file or a library unit name) into units of `list`.
void memo_one_argument_list(const std::string& argument, std::vector<fe_node*>& list);
// The metrics pass on a tested unit: its source file's metrics file
// written into the metrics directory (an error in builds without the pass).
void ada_tmpl_metrics(fe_node* unit);

// --- Values and constraints -------------------------------------------------

// The pieces of text of a value, passed one by one to the line so that a
// long value folds between them.
using AdaPieces = std::vector<std::string>;
// The default value of an object, parameter, component, discriminant or type.
void dispatching_default_aggregate(fe_node* entity, AdaPieces& out);
// Whether the entity's subtype needs a constraint to declare an object.
bool is_unconstraint_type(fe_node* entity);
// The constraint text of an unconstrained type ("" when none is needed).
std::string build_constraint(fe_node* entity);
// The dotted name of an entity as seen from no unit.
std::string ada_visible_name(fe_node* entity);
// Names of what a generic package declares are written through the instance
// walked (nested walks stack).
void ada_values_enter_instance(fe_node* model, fe_node* instance);
void ada_values_leave_instance();
// Whether default values are read in insert mode (private reference objects visible).
void ada_values_set_insert(bool insert);

// --- The output layer -------------------------------------------------------

// One argument of x_disp: a text, an integer or a real.
struct XArg {
  enum Kind { TEXT, INTEGER, REAL } kind;
  std::string text;
  long integer = 0;
  double real = 0;
  XArg(const char* t) : kind(TEXT), text(t ? t : "") {}
  XArg(const std::string& t) : kind(TEXT), text(t) {}
  XArg(int n) : kind(INTEGER), integer(n) {}
  XArg(long n) : kind(INTEGER), integer(n) {}
  XArg(double r) : kind(REAL), real(r) {}
};

// Installs the hooks that write to a sink (each finished line, without its
// line feed); null uninstalls them (the hooks then only report errors).
void ada_out_install(std::function<void(const std::string&)> sink);
// Line start (discards the pending text, indents by 2 x level).
void ada_out_start(int level);
// Appends a text, folding the line before it when it would reach 99 characters.
void ada_out_text(const std::string& text);
// Ends the line and writes it.
void ada_out_end();
// An empty line.
void ada_out_blank();
// One formatted line ("%s", "%d", "%f", "%%").
void x_disp(int level, const char* format, std::initializer_list<XArg> args = {});
