/* libFuzzer target of the call-message decoder. The bytes are read as the
   station reads a connection, message after message; every message decoded
   must code back into a text that decodes to the same record, and each of
   its shorter beginnings must wait for more bytes. */
#include "samples/common/umtsmsg.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static int same(const UmtsMsg *a, const UmtsMsg *b) {
  return strcmp(a->command, b->command) == 0 && strcmp(a->argument, b->argument) == 0 && a->phoneId == b->phoneId &&
         a->sessionId == b->sessionId;
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *p = (const char *)data;
  size_t left = size;
  umts_set_zero_form(size % 2 ? UMTS_ZERO_NO_DIGIT : UMTS_ZERO_ONE_DIGIT);
  while (left > 0) {
    UmtsMsg *message = NULL;
    size_t used = 0;
    int status = UmtsMsg_decode(&message, p, left, &used);
    if (status != UMTS_DECODED) {
      if (message != NULL || (status != UMTS_PARTIAL && status != UMTS_REJECTED)) abort();
      break;
    }
    if (used < 6 || used > left) abort();
    UmtsMsg *cut = NULL;
    size_t ignored = 0;
    if (UmtsMsg_decode(&cut, p, left % used, &ignored) != UMTS_PARTIAL || cut != NULL) abort();

    char text[UMTS_TEXT_SIZE];
    UmtsMsg_code(message, text);
    UmtsMsg *again = NULL;
    size_t length = strlen(text), again_used = 0;
    if (UmtsMsg_decode(&again, text, length, &again_used) != UMTS_DECODED || again_used != length ||
        !same(message, again))
      abort();
    free(again);
    free(message);
    p += used;
    left -= used;
  }
  return 0;
}
