/* Definitions of the linux-gcc port for the C++ contract instrumentor:
   dravoccp includes this file at the top of every file it instruments. The
   code it inserts from the .oti directives uses the names below; they call
   the object-test runtime (lib/dvrun_obj.cpp, lib/dvrun_dvk.h). */
#ifndef DVL_HPP
#define DVL_HPP

#include "../lib/dvrun_dvk.h"

typedef long _dvk_StateType;
typedef int _dvk_Boolean;
typedef char _dvk_Car;
enum { _dvl_false = 0, _dvl_true = 1 };

#define _DVK_STATIC_CONST static const

/* A transition of a state's table, and a state of the chart. */
struct dvk_TransDesc {
  _dvk_StateType Id;
  _dvk_StateType DestStateNo;
};
struct dvk_StateDesc {
  const _dvk_Car* Name;
  _dvk_StateType Id;
  _dvk_StateType TransNb;
  const dvk_TransDesc* Trans;
};

/* Without it a state is reported when it changes, with it at every evaluation. */
#ifndef DVO_REPORT_REFLEXIVE_STATES
#define DVO_REPORT_REFLEXIVE_STATES 0
#endif

/* The instrumented class's script file: every contract class gets the
   static member _dvk_class_file_id. */
#define _DVK_CLASS_FILE_CLS _dvk_class_file_id()
#define _DVK_CLASS_FILE_ACM _dvk_class_file_id()
#define _dvk_transition(id) _dvk_fire_transition((_dvo_Id)(id), _DVK_CLASS_FILE_CLS)

/* Runs the exit code of an instrumented function when the function is left,
   by a return or by an exception (told to the code as its argument). */
template <class F>
class _dvk_Exit {
 public:
  explicit _dvk_Exit(F f) : f_(f), uncaught_(_dvk_uncaught()), armed_(true) {}
  _dvk_Exit(_dvk_Exit&& other) : f_(other.f_), uncaught_(other.uncaught_), armed_(other.armed_) {
    other.armed_ = false;
  }
  ~_dvk_Exit() {
    if (armed_) f_(_dvk_uncaught() > uncaught_);
  }

 private:
  _dvk_Exit(const _dvk_Exit&);
  _dvk_Exit& operator=(const _dvk_Exit&);
  F f_;
  int uncaught_;
  bool armed_;
};
template <class F>
inline _dvk_Exit<F> _dvk_on_exit(F f) {
  return _dvk_Exit<F>(f);
}

/* Postconditions are not judged while a function is left by an exception. */
class _dvk_PostMute {
 public:
  explicit _dvk_PostMute(bool on) : saved_(_dvk_mute_post(on)) {}
  ~_dvk_PostMute() { _dvk_mute_post(saved_); }

 private:
  _dvk_PostMute(const _dvk_PostMute&);
  _dvk_PostMute& operator=(const _dvk_PostMute&);
  bool saved_;
};

#endif
