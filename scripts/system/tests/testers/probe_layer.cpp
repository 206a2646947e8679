// A probe layer of the user's for -PROBE=CUSTOM: each probe records into a
// file <instance>.prb one line a record (date, code, key, message bytes in
// hexadecimal), and dvl_dump_all_inst replays every probe into
// <instance>.rio through the generated dvl_dump_inst.
#include "probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct dvl_s_probe {
  std::string instance, file;
  std::FILE* stream = nullptr;
  std::vector<unsigned char> message;
};

namespace {
std::vector<dvl_s_probe*> g_probes;
}

DVL_CTX_PRB dvl_create_probe(DVL_PT_CAR path, DVL_PT_CAR instance, DVL_T_INT)
{
  dvl_s_probe* p = new dvl_s_probe;
  p->instance = instance;
  p->file = std::string(path) + instance + ".prb";
  p->stream = std::fopen(p->file.c_str(), "w");
  g_probes.push_back(p);
  return p;
}

void dvl_write_probe(DVL_CTX_PRB p, unsigned int code, unsigned int key, void* msg, unsigned int length)
{
  if (!p || !p->stream)
    return;
  DVL_T_DATE now;
  dvl_get_date(&now);
  std::fprintf(p->stream, "%lu %u %u ", now, code, key);
  for (unsigned int i = 0; i < length; ++i)
    std::fprintf(p->stream, "%02x", static_cast<const unsigned char*>(msg)[i]);
  std::fprintf(p->stream, "\n");
}

void dvl_write_key(DVL_CTX_PRB p, DVL_T_UINT code, DVL_T_UINT value) { dvl_write_probe(p, code, 0, &value, sizeof value); }

void dvl_end_probe(DVL_CTX_PRB p)
{
  if (p && p->stream)
    std::fclose(p->stream);
  if (p)
    p->stream = nullptr;
}

void dvl_dump_all_inst()
{
  for (dvl_s_probe* p : g_probes) {
    std::string rio = p->instance + ".rio";
    dvl_dump_inst(p, (DVL_PT_CAR) "", &rio[0], &p->instance[0], 0);
    delete p;
  }
  g_probes.clear();
}

DVL_CTX_PRB dvl_open_probe(DVL_CTX_PRB p, DVL_PT_CAR, DVL_PT_CAR, DVL_PT_CAR, DVL_T_UINT)
{
  if (p)
    p->stream = std::fopen(p->file.c_str(), "r");
  return p;
}

int dvl_read_probe(DVL_CTX_PRB p, DVL_T_DATE* time, DVL_T_UINT* code, DVL_T_UINT* key, void** msg)
{
  char bytes[4096];
  if (!p || !p->stream || std::fscanf(p->stream, "%lu %u %u %4095s", time, code, key, bytes) != 4)
    return 0;
  p->message.clear();
  for (std::size_t i = 0; bytes[i] && bytes[i + 1]; i += 2) {
    char pair[3] = {bytes[i], bytes[i + 1], 0};
    p->message.push_back(static_cast<unsigned char>(std::strtoul(pair, nullptr, 16)));
  }
  *msg = p->message.data();
  return 1;
}

void dvl_close_probe(DVL_CTX_PRB p)
{
  if (p && p->stream)
    std::fclose(p->stream);
  if (p)
    p->stream = nullptr;
}
