// The electric kettle of the contract sample.
#include "kettle.h"

Kettle::Kettle(int capacity) : capacity_(capacity) {}

Kettle::~Kettle() {
  if (heating_) stopHeater();
}

void Kettle::fill(int litres) {
  level_ += litres;
  if (level_ > capacity_) level_ = capacity_;
}

void Kettle::topUp() {
  if (level_ < capacity_) fill(capacity_ - level_);
}

void Kettle::pour(int litres) {
  level_ = litres > level_ ? 0 : level_ - litres;
  if (level_ == 0 && heating_) stopHeater();
}

bool Kettle::switchOn() {
  if (level_ == 0) return false;
  heating_ = true;
  heater_power(2000);
  return true;
}

void Kettle::switchOff() {
  if (heating_) stopHeater();
}

void Kettle::tick() {
  if (heating_)
    temperature_ = temperature_ + 40 > 100 ? 100 : temperature_ + 40;
  else if (temperature_ > 20)
    temperature_ -= 10;
}

void Kettle::stopHeater() {
  heating_ = false;
  heater_power(0);
}
