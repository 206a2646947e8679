// Bank accounts: a class with const and static methods, overloads, an
// operator, a nested enumeration and a derived class. The constructors are
// defined in the classes (see ../README.md).
#ifndef ACCOUNT_H
#define ACCOUNT_H

class Account {
public:
  enum Kind { CHECKING, SAVINGS };
  Account() : kind(CHECKING), m_balance(0) { ++s_opened; }
  Account(long opening, Kind k) : kind(k), m_balance(opening) { ++s_opened; }
  virtual ~Account() {}
  long balance() const;
  bool deposit(long amount);
  bool deposit(long amount, const char* memo);
  virtual long fee() const;
  Account& operator+=(long amount);
  static int opened();
  Kind kind;
protected:
  long m_balance;
private:
  static int s_opened;
};

class Savings : public Account {
public:
  Savings() : rate(0.5) { kind = SAVINGS; }
  long fee() const;
  double rate;
};

namespace bank {
  long total(const Account* accounts, int count);
}

#endif
