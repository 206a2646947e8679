/* A probe layer of the user's for -PROBE=CUSTOM, in C: each probe records
   into a file <instance>.prb one line a record (date, code, key, message
   bytes in hexadecimal), and dvl_dump_all_inst replays every probe into
   <instance>.rio through the generated dvl_dump_inst. */
#include "probe.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define PROBES 16

struct dvl_s_probe {
  char instance[64], file[256];
  FILE *stream;
  unsigned char message[2048];
};

static struct dvl_s_probe *probes[PROBES];
static int count;

DVL_CTX_PRB dvl_create_probe(DVL_PT_CAR path, DVL_PT_CAR instance, DVL_T_INT p1)
{
  struct dvl_s_probe *p;
  (void)p1;
  if (count == PROBES || strlen(instance) >= 64 || strlen(path) + strlen(instance) + 5 > 256)
    return NULL;
  p = (struct dvl_s_probe *)calloc(1, sizeof *p);
  if (!p)
    return NULL;
  strcpy(p->instance, instance);
  sprintf(p->file, "%s%s.prb", path, instance);
  p->stream = fopen(p->file, "w");
  probes[count++] = p;
  return p;
}

void dvl_write_probe(DVL_CTX_PRB p, unsigned int code, unsigned int key, void *msg, unsigned int length)
{
  DVL_T_DATE now;
  unsigned int i;
  if (!p || !p->stream)
    return;
  dvl_get_date(&now);
  fprintf(p->stream, "%lu %u %u ", now, code, key);
  for (i = 0; i < length; ++i)
    fprintf(p->stream, "%02x", ((const unsigned char *)msg)[i]);
  fprintf(p->stream, "\n");
}

void dvl_write_key(DVL_CTX_PRB p, DVL_T_UINT code, DVL_T_UINT value) { dvl_write_probe(p, code, 0, &value, sizeof value); }

void dvl_end_probe(DVL_CTX_PRB p)
{
  if (p && p->stream)
    fclose(p->stream);
  if (p)
    p->stream = NULL;
}

void dvl_dump_all_inst(void)
{
  int i;
  for (i = 0; i < count; i++) {
    char rio[80];
    sprintf(rio, "%s.rio", probes[i]->instance);
    dvl_dump_inst(probes[i], (DVL_PT_CAR) "", rio, probes[i]->instance, 0);
    free(probes[i]);
  }
  count = 0;
}

DVL_CTX_PRB dvl_open_probe(DVL_CTX_PRB p, DVL_PT_CAR path, DVL_PT_CAR riofile, DVL_PT_CAR instance, DVL_T_UINT other)
{
  (void)path;
  (void)riofile;
  (void)instance;
  (void)other;
  if (p)
    p->stream = fopen(p->file, "r");
  return p;
}

int dvl_read_probe(DVL_CTX_PRB p, DVL_T_DATE *time, DVL_T_UINT *code, DVL_T_UINT *key, void **msg)
{
  char bytes[4096];
  size_t i, n = 0;
  if (!p || !p->stream || fscanf(p->stream, "%lu %u %u %4095s", time, code, key, bytes) != 4)
    return 0;
  for (i = 0; bytes[i] && bytes[i + 1] && n < sizeof p->message; i += 2) {
    char pair[3];
    pair[0] = bytes[i];
    pair[1] = bytes[i + 1];
    pair[2] = 0;
    p->message[n++] = (unsigned char)strtoul(pair, NULL, 16);
  }
  *msg = p->message;
  return 1;
}

void dvl_close_probe(DVL_CTX_PRB p)
{
  if (p && p->stream)
    fclose(p->stream);
  if (p)
    p->stream = NULL;
}
