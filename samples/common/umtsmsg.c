/* The text coding of the call messages. Every copy is bounded by the field
   it fills and by the bytes received, so a message that does not fit its
   record is refused, and one that has not fully arrived waits for more. */
/* Included by its own folder: the component test builds the file where it lies. */
#include "umtsmsg.h"

#include <stdlib.h>
#include <string.h>

const char *const umts_commands[12] = {"CNX RQ", "CNX OK",  "NET BUSY", "DECONN RQ", "DECONN OK", "CALL",
                                       "ACCEPTED", "BUSY", "UNREACH",  "END",       "NYI",       "SHUTDOWN"};

static enum UmtsZeroForm zero_form = UMTS_ZERO_ONE_DIGIT;

void umts_set_zero_form(enum UmtsZeroForm form) {
  zero_form = form;
}

void reset(char *text) {
  text[0] = '\0';
}

/* Appends a text field of at most `limit` bytes of the source. */
static void code_field(const char *source, size_t limit, char *text) {
  size_t length = strnlen(source, limit);
  size_t end = strlen(text);
  text[end] = 'S';
  text[end + 1] = (char)('0' + length);
  memcpy(text + end + 2, source, length);
  text[end + 2 + length] = '\0';
}

void code_string(const char *source, char *text) {
  code_field(source, UMTS_COMMAND_SIZE - 1, text);
}

void code_int(int32_t value, char *text) {
  char digits[12];
  int count = 0;
  /* Truncating division: a negative value gives digit bytes below '0'. */
  if (value != 0 || zero_form == UMTS_ZERO_ONE_DIGIT) {
    do {
      digits[count++] = (char)('0' + value % 10);
      value /= 10;
    } while (value != 0);
  }
  size_t end = strlen(text);
  text[end] = 'I';
  text[end + 1] = (char)('0' + count);
  memcpy(text + end + 2, digits, (size_t)count);
  text[end + 2 + count] = '\0';
}

int decode_string(char *destination, size_t room, const char **position, const char *end) {
  const char *p = *position;
  if (end - p < 2)
    return end > p && *p != 'S' ? UMTS_REJECTED : UMTS_PARTIAL;
  if (p[0] != 'S')
    return UMTS_REJECTED;
  /* The count byte is read as a signed byte: a count below 1 is an empty text. */
  int n = (signed char)p[1] - '0';
  if (n < 1) {
    destination[0] = '\0';
    *position = p + 2;
    return UMTS_DECODED;
  }
  if ((size_t)n >= room)
    return UMTS_REJECTED;
  if (end - (p + 2) < n)
    return UMTS_PARTIAL;
  memcpy(destination, p + 2, (size_t)n);
  destination[n] = '\0';
  *position = p + 2 + n;
  return UMTS_DECODED;
}

int decode_int(int32_t *destination, const char **position, const char *end) {
  const char *p = *position;
  if (end - p < 2)
    return end > p && *p != 'I' ? UMTS_REJECTED : UMTS_PARTIAL;
  if (p[0] != 'I')
    return UMTS_REJECTED;
  int d = (signed char)p[1] - '0';
  /* Ten digits hold any 32-bit value. */
  if (d < 0 || d > 10)
    return UMTS_REJECTED;
  if (end - (p + 2) < d)
    return UMTS_PARTIAL;
  int64_t value = 0;
  for (int i = d - 1; i >= 0; --i) {
    int digit = (signed char)p[2 + i] - '0';
    if (digit < -9 || digit > 9)
      return UMTS_REJECTED;
    value = value * 10 + digit;
    if (value > INT32_MAX || value < INT32_MIN)
      return UMTS_REJECTED;
  }
  *destination = (int32_t)value;
  *position = p + 2 + d;
  return UMTS_DECODED;
}

/* True for the commands that carry the called number. */
static int carries_argument(const char *command) {
  return strcmp(command, "CALL") == 0 || strcmp(command, "ACCEPTED") == 0 || strcmp(command, "BUSY") == 0 ||
         strcmp(command, "UNREACH") == 0 || strcmp(command, "END") == 0;
}

void UmtsMsg_code(const UmtsMsg *message, char *text) {
  reset(text);
  code_field(message->command, UMTS_COMMAND_SIZE - 1, text);
  if (carries_argument(message->command))
    code_field(message->argument, UMTS_ARGUMENT_SIZE - 1, text);
  code_int(message->phoneId, text);
  if (strcmp(message->command, "CNX RQ") != 0)
    code_int(message->sessionId, text);
}

int UmtsMsg_decode(UmtsMsg **message, const char *bytes, size_t length, size_t *used) {
  UmtsMsg record;
  const char *p = bytes;
  const char *end = bytes + length;
  *message = NULL;
  memset(&record, 0, sizeof record);
  int status = decode_string(record.command, sizeof record.command, &p, end);
  if (status == UMTS_DECODED && carries_argument(record.command))
    status = decode_string(record.argument, sizeof record.argument, &p, end);
  if (status == UMTS_DECODED)
    status = decode_int(&record.phoneId, &p, end);
  if (status == UMTS_DECODED && strcmp(record.command, "CNX RQ") != 0)
    status = decode_int(&record.sessionId, &p, end);
  if (status != UMTS_DECODED)
    return status;
  *message = (UmtsMsg *)malloc(sizeof record);
  if (*message == NULL)
    return UMTS_REJECTED;
  **message = record;
  *used = (size_t)(p - bytes);
  return UMTS_DECODED;
}
