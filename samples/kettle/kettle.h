// An electric kettle: water up to its capacity, a heater that boils it.
// The class under test of the contract sample.
#pragma once

// The kettle's heating element: its power in watts, 0 to switch it off.
void heater_power(int watts);

class Kettle {
 public:
  explicit Kettle(int capacity);
  ~Kettle();
  Kettle(const Kettle&) = delete;
  Kettle& operator=(const Kettle&) = delete;

  // Adds water, never above the capacity.
  void fill(int litres);
  // Fills the kettle up when it is not full.
  void topUp();
  // Takes water out; an empty kettle stops heating.
  void pour(int litres);
  // Heats the water; false when there is none.
  bool switchOn();
  void switchOff();
  // One step of time: 40 degrees more while heating, 10 less otherwise.
  void tick();

  int level() const { return level_; }
  int temperature() const { return temperature_; }
  bool heating() const { return heating_; }

 private:
  void stopHeater();

  int capacity_;
  int level_ = 0;
  int temperature_ = 20;
  bool heating_ = false;
};
