// Test description file: head, records, continuation lines, item numbers.
#include "scripts/engine/tdc.h"
#include "scripts/engine/run_state.h"

#include "foundation/files.h"
#include "foundation/system.h"
#include "scripts/engine/diag.h"
#include "scripts/engine/output.h"

namespace {

OutputFile tdc_file;
int item_number = 1;
[[maybe_unused]] const int run_state = [] {
  ptu_run_state_add([] { tdc_file.discard(); });
  return ptu_run_state(item_number);
}();

}  // namespace

bool ptu_tdc_open(const std::string& name, const std::string& echo, const std::string& date)
{
  tdc_file.create(name);
  gio_write_listing_header(name.c_str(), tdc_file.stream(), "", "", echo.c_str(), date.c_str());
  return true;
}

void ptu_tdc_write(std::string_view line)
{
  if (ptu_output_enabled())
    tdc_file.write_line(line);
}

std::vector<std::string> ptu_tdc_pieces(std::string_view line)
{
  std::vector<std::string> pieces;
  std::string rest(line);
  while (rest.size() > 132) {
    pieces.push_back(rest.substr(0, 132));
    rest = "&" + rest.substr(132);
  }
  pieces.push_back(rest);
  return pieces;
}

void ptu_tdc_write_long(std::string_view line)
{
  for (const std::string& piece : ptu_tdc_pieces(line))
    ptu_tdc_write(piece);
}

void ptu_tdc_close(bool remove) { tdc_file.close(!remove); }
bool ptu_tdc_is_open() { return tdc_file.is_open(); }

void ptu_base_name_and_version(std::string_view path, std::string& name, std::string& version)
{
  std::string directory, file;
  file_split_path(path, directory, file);
  name = file.substr(0, file.find('.'));
  version.clear();
  if (name.size() > 3) {
    const std::string tail = name.substr(name.size() - 3);
    if (std::isdigit(static_cast<unsigned char>(tail[0])) &&
        std::isdigit(static_cast<unsigned char>(tail[1])))
      version = tail;
  }
}

int ptu_item_number() { return item_number; }
int ptu_next_item() { return item_number++; }
void ptu_set_item_number(int n) { item_number = n; }
