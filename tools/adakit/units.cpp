// The unit list: the listener that turns the library-level constructs of
// an analysis into units.
#include "tools/adakit/adakit.h"
#include "tools/adakit/events.h"

#include <string>
#include <vector>

namespace {

AcUnitList& unit_list() {
  static AcUnitList units;
  return units;
}

// The unit of a construct that ends at library level, or -1.
int unit_kind(AcClose how) {
  switch (how) {
    case AC_SPGM_DECL: case AC_SPGM_RENAMES: case AC_SPGM_INST:
    case AC_PKG_SPEC: case AC_PKG_RENAMES: case AC_PKG_INST:
      return AC_SPEC;
    case AC_SPGM_BODY:
      return AC_PROC;
    case AC_SPGM_ABSTRACT: case AC_SPGM_STUB: case AC_PKG_BODY: case AC_PKG_STUB:
    case AC_TASK_BODY: case AC_TASK_STUB: case AC_PROT_BODY: case AC_PROT_STUB:
      return AC_BODY;
    default:
      return -1;
  }
}

class UnitListener : public AcEvents {
 public:
  explicit UnitListener(const AcAnalysis& a) : analysis_(a) {}

  void open(AcOpen what, const std::string& name, int) override {
    if (what == AC_OPEN_ENTRY || what == AC_OPEN_BLOCK) return;
    depth_++;
    // A protected specification counts in the depth but keeps no scope.
    scopes_.push_back({what == AC_OPEN_PROTECTED ? std::string() : name, what != AC_OPEN_PROTECTED});
  }

  void close(AcClose how, int line, int column) override {
    if (how == AC_ENTRY_DECL || how == AC_ENTRY_BODY || how == AC_BLOCK) return;
    if (scopes_.empty()) return;
    int kind = unit_kind(how);
    if (depth_ == 1 && kind >= 0) create_unit(kind, line, column);
    depth_--;
    scopes_.pop_back();
  }

  void separate_begin(const std::string& parent, int) override { parent_ = parent; }
  void separate_end() override { parent_.clear(); }

  void syntax_error(int line, int column) override {
    error_ = true;
    QString text = analysis_.ada83
        ? ac_tr("Error", "%1:%2:%3: Syntax error while analysing, can't continue.\n")
        : ac_tr("Warning", "%1:%2:%3: Warning, this file may not be Ada 95 compilable.\n");
    ac_print(stderr, text.arg(QString::fromLocal8Bit(analysis_.file_name.c_str())).arg(line).arg(column));
  }

  bool error() const { return error_; }

 private:
  struct Scope {
    std::string name;
    bool named;
  };

  void create_unit(int kind, int line, int column) {
    const std::string& name = scopes_.back().name;
    if (!name.empty() && name[0] == '"') {
      ac_print(stderr, ac_tr("Error", "Error %1:%2: operator not allowed at library level\n")
                           .arg(QString::fromLocal8Bit(analysis_.file_name.c_str()))
                           .arg(line));
      return;
    }
    AcUnit unit;
    unit.kind = kind;
    unit.name = name;
    unit.expanded_name = parent_.empty() ? name : parent_ + "." + name;
    unit.file = analysis_.file_name;
    unit.directory = analysis_.directory;
    unit.end_line = line;
    unit.end_column = column;
    unit_list().push_back(std::move(unit));
  }

  const AcAnalysis& analysis_;
  std::vector<Scope> scopes_;
  int depth_ = 0;
  std::string parent_;
  bool error_ = false;
};

}  // namespace

bool ac_analyse(const AcAnalysis& analysis, bool& error_flag) {
  UnitListener listener(analysis);
  bool ok = ac_parse(analysis.input, analysis.ada83, listener);
  error_flag = listener.error();
  return ok;
}

AcUnitList ac_units_take() {
  AcUnitList units;
  units.swap(unit_list());
  return units;
}

AcUnit* ac_units_last() { return unit_list().empty() ? nullptr : &unit_list().back(); }

void ac_units_drop_after(int keep) {
  auto& units = unit_list();
  if (keep < 0) units.clear();
  else if (std::size_t(keep + 1) < units.size()) units.resize(std::size_t(keep + 1));
}
