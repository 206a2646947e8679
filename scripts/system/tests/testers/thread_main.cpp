// A program that runs the tester built with -THREAD as two threads, one for
// each instance of the script, one after the other, and prints how each ended.
#include "dvsrun_cpp.h"

#include <pthread.h>

#include <cstdint>
#include <cstdio>

DVL_T_THREAD_RETURN every_start(DVL_PT_ARG arg);

int main()
{
  char none[] = "", east_rio[] = "east.rio", west_rio[] = "west.rio", east[] = "east", west[] = "west";
  // Far more filter letters than the tester's list holds: the copy is cut.
  char many[] = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";
  DVL_T_ARG args[] = {{none, east_rio, east, 1}, {many, west_rio, west, 2}};
  for (DVL_T_ARG& a : args) {
    pthread_t thread;
    void* state = nullptr;
    if (pthread_create(&thread, nullptr, reinterpret_cast<void* (*)(void*)>(every_start), &a) != 0 ||
        pthread_join(thread, &state) != 0)
      return 2;
    std::printf("%s: thread state %ld\n", a.dvl_instance, static_cast<long>(reinterpret_cast<std::intptr_t>(state)));
  }
  return 0;
}
