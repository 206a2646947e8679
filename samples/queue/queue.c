/* The queue of messages: push, pop and count by priority. */
#include "queue.h"

#include <string.h>

void queue_init(struct queue *q)
{
  memset(q, 0, sizeof *q);
  q->next_id = 1;
}

/* The slot of the message served first (or pushed out first, when
   lowest is set): by priority, then by arrival. */
static int queue_pick(const struct queue *q, int lowest)
{
  int i;
  int best = 0;
  for (i = 1; i < q->count; ++i) {
    int p = q->slots[i].priority;
    int b = q->slots[best].priority;
    if (lowest ? p < b : p > b)
      best = i;
  }
  return best;
}

static void queue_remove(struct queue *q, int slot)
{
  int i;
  for (i = slot; i + 1 < q->count; ++i)
    q->slots[i] = q->slots[i + 1];
  q->count--;
}

int queue_push(struct queue *q, int priority, const char *text)
{
  struct message *m;
  if (q->count == QUEUE_SLOTS) {
    int lowest = queue_pick(q, 1);
    if (q->slots[lowest].priority >= priority) {
      q->dropped++;
      return 0;
    }
    queue_remove(q, lowest);
    q->dropped++;
  }
  m = &q->slots[q->count];
  m->id = q->next_id++;
  m->priority = priority;
  strncpy(m->text, text, QUEUE_TEXT - 1);
  m->text[QUEUE_TEXT - 1] = '\0';
  q->count++;
  return m->id;
}

int queue_pop(struct queue *q, struct message *out)
{
  int slot;
  if (q->count == 0)
    return 0;
  slot = queue_pick(q, 0);
  *out = q->slots[slot];
  queue_remove(q, slot);
  return 1;
}

int queue_peek(const struct queue *q, struct message *out)
{
  if (q->count == 0)
    return 0;
  *out = q->slots[queue_pick(q, 0)];
  return 1;
}

int queue_drop_below(struct queue *q, int priority)
{
  int i = 0;
  int removed = 0;
  while (i < q->count) {
    if (q->slots[i].priority < priority) {
      queue_remove(q, i);
      removed++;
    } else {
      i++;
    }
  }
  q->dropped += removed;
  return removed;
}

int queue_count_from(const struct queue *q, int priority)
{
  int i;
  int n = 0;
  for (i = 0; i < q->count; ++i) {
    if (q->slots[i].priority >= priority)
      n++;
  }
  return n;
}
