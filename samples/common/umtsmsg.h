/* The call messages of the phone and the base station: the message record
   and its text coding. A message is a run of fields, each a type byte ('S'
   for a text, 'I' for an integer), a count byte ('0' + n) and n bytes; it
   holds no binary number, so any two machines read each other's messages. */
#ifndef UMTSMSG_H
#define UMTSMSG_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UMTS_COMMAND_SIZE 30  /* command text and its NUL */
#define UMTS_ARGUMENT_SIZE 22 /* argument text and its NUL */
/* Room for the longest message and its NUL; also what one receive reads. */
#define UMTS_TEXT_SIZE 100

/* One message. */
typedef struct UmtsMsg {
  char command[UMTS_COMMAND_SIZE];   /* a command name, or empty */
  char argument[UMTS_ARGUMENT_SIZE]; /* the called number, or empty */
  int32_t phoneId;                   /* the phone's identity */
  int32_t sessionId;                 /* the session the station handed out */
} UmtsMsg;

/* The command names, in their order of index 0 to 11. */
extern const char *const umts_commands[12];

/* What a decoder found in the bytes given. */
enum UmtsDecodeStatus {
  UMTS_DECODED = 0,  /* a whole field or message */
  UMTS_PARTIAL = 1,  /* the bytes end before it does: wait for more */
  UMTS_REJECTED = 2  /* it does not fit its record, or is no field at all */
};

/* How a value 0 is written: "I10" (the station) or "I0" (the phone). */
enum UmtsZeroForm { UMTS_ZERO_ONE_DIGIT = 0, UMTS_ZERO_NO_DIGIT = 1 };

/* Chooses how this program writes a value 0 (one digit by default). */
void umts_set_zero_form(enum UmtsZeroForm form);

/* Makes a message text empty. */
void reset(char *text);
/* Appends a text field; the text is cut to the 29 bytes a count byte of
   the record's fields can say. */
void code_string(const char *source, char *text);
/* Appends an integer field: its digits, least significant first. */
void code_int(int32_t value, char *text);
/* Reads the text field at *position (the bytes end at `end`) into a
   destination of `room` bytes, NUL included; moves *position past it. */
int decode_string(char *destination, size_t room, const char **position, const char *end);
/* Reads the integer field at *position; moves *position past it. */
int decode_int(int32_t *destination, const char **position, const char *end);

/* Writes the text of a message (at most UMTS_TEXT_SIZE bytes with its NUL). */
void UmtsMsg_code(const UmtsMsg *message, char *text);
/* Reads one message from the first `length` bytes of `bytes`: a new record
   in *message (the caller frees it with free) and the number of bytes it
   took in *used; *message is NULL unless the result is UMTS_DECODED (a
   record that cannot be allocated is refused like one that does not fit). */
int UmtsMsg_decode(UmtsMsg **message, const char *bytes, size_t length, size_t *used);

#ifdef __cplusplus
}
#endif

#endif
