// System-test runtime of the linux-gcc port for C++ testers: the free
// functions and the live sequence diagram calls of DVL_C_RUNTIME.
#include "dvsrun_cpp.h"

#include <pthread.h>

#include <string>

void dvl_thr_exit(int state)
{
  pthread_exit(reinterpret_cast<void*>(static_cast<std::intptr_t>(state)));
}

int dvl_rdv(const char* name) { return dvs_rdv(dvs_current(), name ? name : ""); }

namespace dvs_detail {

void cut(const char* what, std::size_t size)
{
  dvs_message("%s cut to %lu characters", what, static_cast<unsigned long>(size - 1));
}

int vformat(char* d, std::size_t size, const char* format, std::va_list args)
{
  if (size == static_cast<std::size_t>(-1))
    return std::vsprintf(d, format, args);
  const int n = std::vsnprintf(d, size, format, args);
  if (n >= 0 && static_cast<std::size_t>(n) >= size)
    cut("formatted text", size);
  return n;
}

}  // namespace dvs_detail

namespace {

// One line of the live sequence diagram: an operation and its arguments.
void follow(DVL_C_RUNTIME* r, const char* operation, std::initializer_list<std::string> arguments)
{
  std::string line = operation;
  for (const std::string& a : arguments)
    line += " " + a;
  dvs_dynamic(r, line.c_str());
}

std::string str(long v) { return std::to_string(v); }
std::string text(const char* s) { return std::string("\"") + (s ? s : "") + "\""; }

}  // namespace

void DVL_C_RUNTIME::dvl_notify_tsf(int file, long identity, long check)
{
  follow(this, "NOTIFY", {str(file), str(identity), str(check)});
}
void DVL_C_RUNTIME::dvl_declare_ni_tsf(int file) { follow(this, "DECLARE", {str(file)}); }
void DVL_C_RUNTIME::dvl_special_block_tsf(int text_number, int file, int kind, int begin)
{
  follow(this, "BLOCK", {str(text_number), str(file), str(kind), str(begin)});
}
void DVL_C_RUNTIME::dvl_rdv_reached_tsf(int failed, int text_number, int file)
{
  follow(this, "RDV", {str(failed), str(text_number), str(file)});
}
void DVL_C_RUNTIME::dvl_send_tsf(int text_number, int file) { follow(this, "SEND", {str(text_number), str(file)}); }
void DVL_C_RUNTIME::dvl_begin_waittil_tsf(int text_number, int file)
{
  follow(this, "WAITTIL", {str(text_number), str(file)});
}
void DVL_C_RUNTIME::dvl_waittil_tsf(const char* type, int text_number, int file)
{
  follow(this, "EVENT", {text(type), str(text_number), str(file)});
}
void DVL_C_RUNTIME::dvl_end_waittil_tsf(int text_number, int file, int status)
{
  follow(this, "ENDWAITTIL", {str(text_number), str(file), str(status)});
}
void DVL_C_RUNTIME::dvl_intersend_tsf(int text_number, int file, const char* destination)
{
  follow(this, "INTERSEND", {str(text_number), str(file), text(destination)});
}
void DVL_C_RUNTIME::dvl_interrecv_tsf(int text_number, int file, const char* info, const char* sender)
{
  follow(this, "INTERRECV", {str(text_number), str(file), text(info), text(sender)});
}
