/* Contract side of the linux-gcc object-test runtime: what the code that
   dravoccp inserts from the .oti directives calls (see OBJECT-TEST.md).
   Declarations only: an instrumented harness holds dvrun_obj.h already
   (preprocessed, so without its include guard), and these may repeat. */
#ifndef DVRUN_DVK_H
#define DVRUN_DVK_H

typedef int _dvo_Int;
typedef char _dvo_Car;
typedef unsigned long _dvo_Ulong;
typedef unsigned long _dvo_Id;

void _dvo_enter_stub(_dvo_Id id, _dvo_Int file, _dvo_Id caller, _dvo_Int caller_file);
void _dvo_exit_stub(_dvo_Int file);
void _dvo_check_prepos(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);

/* The trace file id of a contract script, found by the checksum pair of its
   .ots; a script the harness did not register is registered here. */
_dvo_Int _dvk_class_file(_dvo_Ulong check_sum, _dvo_Ulong check_xor);

/* Verdicts of an invariant, a precondition and a postcondition. */
void _dvk_assert_invariant(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvk_assert_pre_cond(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);
void _dvk_assert_post_cond(_dvo_Int verdict, _dvo_Id id, _dvo_Int file);

/* The state chart: a transition fired, the state the object is in, no
   state or several states reached from the state (or observation state) id. */
void _dvk_fire_transition(_dvo_Id id, _dvo_Int file);
void _dvk_current_state(_dvo_Id id, _dvo_Int file);
void _dvk_illegal_transition(_dvo_Id id, _dvo_Int file);
void _dvk_multiple_transitions(_dvo_Id id, _dvo_Int file);

/* The exceptions being thrown in the calling thread. */
int _dvk_uncaught();
/* While on, postcondition verdicts of the calling thread are not recorded
   (a function left by an exception); returns the previous setting. */
bool _dvk_mute_post(bool on);

#endif
