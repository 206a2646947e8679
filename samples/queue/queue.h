/* A bounded queue of messages served by priority: the highest priority
   first, the oldest first among equals. When the queue is full, a message
   of higher priority than the lowest one held takes its place; any other
   is refused. */
#ifndef QUEUE_H
#define QUEUE_H

#ifdef __cplusplus
extern "C" {
#endif

#define QUEUE_SLOTS 4
#define QUEUE_TEXT 12

struct message {
  int id;
  int priority;
  char text[QUEUE_TEXT];
};

struct queue {
  struct message slots[QUEUE_SLOTS]; /* in arrival order */
  int count;
  int next_id;
  int dropped;                       /* messages refused or pushed out */
};

/* Empties a queue; identifiers start at 1. */
void queue_init(struct queue *q);
/* Queues a message (its text cut to fit); its identifier, or 0 when refused. */
int queue_push(struct queue *q, int priority, const char *text);
/* Takes the next message into *out; 1, or 0 when the queue is empty. */
int queue_pop(struct queue *q, struct message *out);
/* The next message without taking it; 1, or 0 when the queue is empty. */
int queue_peek(const struct queue *q, struct message *out);
/* Removes the messages below a priority; the number removed. */
int queue_drop_below(struct queue *q, int priority);
/* The number of messages of at least the given priority. */
int queue_count_from(const struct queue *q, int priority);

#ifdef __cplusplus
}
#endif

#endif
