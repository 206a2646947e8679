#include "account.h"

int Account::s_opened = 0;
long audit_count;

long Account::balance() const { return m_balance; }
bool Account::deposit(long amount)
{
  if (amount <= 0)
    return false;
  m_balance += amount;
  ++audit_count;
  return true;
}
bool Account::deposit(long amount, const char* memo) { return memo != 0 && deposit(amount); }
long Account::fee() const { return kind == SAVINGS ? 0 : 2; }
Account& Account::operator+=(long amount) { deposit(amount); return *this; }
int Account::opened() { return s_opened; }

long Savings::fee() const { return 0; }

namespace bank {
  long total(const Account* accounts, int count)
  {
    long sum = 0;
    for (int i = 0; i < count; ++i)
      sum += accounts[i].balance();
    return sum;
  }
}
