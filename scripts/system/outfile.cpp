// Generated files written under a temporary sibling name and renamed at the
// end; siblings still pending when the process ends are removed.
#include "scripts/system/outfile.h"

#include "foundation/messages.h"
#include "foundation/syscalls.h"

#include <QString>

#include <cstdlib>
#include <mutex>
#include <set>

namespace {

std::mutex g_pending_lock;
std::set<std::string>& pending()
{
  static std::set<std::string> files;
  return files;
}

void remove_pending()
{
  std::lock_guard<std::mutex> lock(g_pending_lock);
  for (const std::string& f : pending())
    std::remove(f.c_str());
  pending().clear();
}

void track(const std::string& temporary, bool add)
{
  static std::once_flag registered;
  // The set is made before the handler is registered, so it is destroyed after the handler ran.
  std::call_once(registered, [] {
    pending();
    std::atexit(remove_pending);
  });
  std::lock_guard<std::mutex> lock(g_pending_lock);
  if (add)
    pending().insert(temporary);
  else
    pending().erase(temporary);
}

[[noreturn]] void write_failed(const char* call)
{
  cst_fatal_call(QString::fromLatin1(call));
  cst_exit(7);
  std::abort();
}

}  // namespace

DvsOutputFile::DvsOutputFile(const std::string& path) : m_path(path), m_temporary(path + ".new~")
{
  m_file = std::fopen(m_temporary.c_str(), "w");
  if (!m_file)
    err_fatal("FICERROPN", path, "");
  track(m_temporary, true);
}

DvsOutputFile::~DvsOutputFile()
{
  if (m_file) {
    std::fclose(m_file);
    std::remove(m_temporary.c_str());
    track(m_temporary, false);
  }
}

void DvsOutputFile::write(std::string_view text)
{
  if (m_file && std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
    write_failed("fprintf");
}

void DvsOutputFile::line(std::string_view text)
{
  write(text);
  write("\n");
}

void DvsOutputFile::commit()
{
  if (!m_file)
    return;
  std::FILE* f = m_file;
  m_file = nullptr;
  if (std::fflush(f) != 0 || std::ferror(f)) {
    std::fclose(f);
    write_failed("fprintf");
  }
  if (std::fclose(f) != 0)
    write_failed("fclose");
  if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0)
    write_failed("rename");
  track(m_temporary, false);
}
