// The plant under test: opening the valve fills the tank; an order on the
// link raises an alarm with the level it asked for.
#include "plant.h"

#include <cstdlib>
#include <cstring>
#include <string>

int plant_level;
PlantState plant_state;
long plant_total;

namespace {
PlantAlarm g_pending;
int g_has_pending;
}  // namespace

void plant_reset(void)
{
  plant_level = 0;
  plant_total = 0;
  plant_state.band.low = 0;
  plant_state.band.high = 100;
  for (int i = 0; i < PLANT_LEVELS; ++i)
    plant_state.levels[i] = i == 0 ? 1 : 0;
  std::strcpy(plant_state.tag, "tank");
  g_has_pending = 0;
}

int plant_open(int valve)
{
  plant_level += valve;
  ++plant_total;
  return valve;
}

int plant_read(int* level)
{
  *level = plant_level;
  ++plant_total;
  return 1;
}

double plant_ratio(int a, int b) { return b ? double(a) / b : 0.0; }
const char* plant_name(void) { return "plant"; }

void plant_fail(int code)
{
  PlantError e;
  e.code = code;
  throw e;
}

// A label with a quote, a tab, a line feed, a bell and a backslash, then
// 5000 letters: more than a result-file value holds.
const char* plant_label(void)
{
  static const std::string label = "say \"hi\"\tthen\nring\a\\" + std::string(5000, 'x');
  return label.c_str();
}

void plant_crash(void) { std::abort(); }

// One surge of level 70, then nothing.
int plant_event(PlantLink link, PlantEvent** event)
{
  static PlantSurge surge;
  static int sent;
  if (link <= 0 || sent)
    return 0;
  surge.origin = 1;
  surge.level = 70;
  *event = &surge;
  sent = 1;
  return 1;
}

int plant_order(PlantLink link, const PlantOrder* order)
{
  if (link <= 0 || !order)
    return -1;
  g_pending.code = order->id + 1;
  g_pending.level = order->value;
  g_has_pending = 1;
  return 0;
}

int plant_alarm(PlantLink link, PlantAlarm* alarm)
{
  if (link <= 0 || !g_has_pending)
    return 0;
  *alarm = g_pending;
  g_has_pending = 0;
  return 1;
}
