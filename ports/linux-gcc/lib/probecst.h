/* Probe mode CUSTOM of the system-test runtime: the probe layer that the
   user provides. The system under test records through it; the generated
   dvl_dump_inst reads the records back and replays them into a result file.
   Each function is written by the user (see SYSTEM-TEST.md). */
#ifndef PROBECST_H
#define PROBECST_H

struct dvl_s_probe;
typedef struct dvl_s_probe *DVL_CTX_PRB;

#ifdef __cplusplus
extern "C" {
#endif
/* Opens a probe of an instance of the system under test. */
DVL_CTX_PRB dvl_create_probe(DVL_PT_CAR path, DVL_PT_CAR instance, DVL_T_INT p1);
/* Records a message (code of the step, key, message bytes). */
void dvl_write_probe(DVL_CTX_PRB ctx, unsigned int code, unsigned int key, void *msg, unsigned int lenmsg);
/* Records a union selector value. */
void dvl_write_key(DVL_CTX_PRB ctx, DVL_T_UINT code, DVL_T_UINT value);
/* Closes a probe. */
void dvl_end_probe(DVL_CTX_PRB ctx);
/* Replays every probe recorded (calls dvl_dump_inst for each). */
void dvl_dump_all_inst(void);
/* Reading back: open, read one record (nonzero while one was read), close. */
DVL_CTX_PRB dvl_open_probe(DVL_CTX_PRB ctx, DVL_PT_CAR path, DVL_PT_CAR riofile, DVL_PT_CAR instance,
                           DVL_T_UINT other);
int dvl_read_probe(DVL_CTX_PRB ctx, DVL_T_DATE *time, DVL_T_UINT *code, DVL_T_UINT *key, void **msg);
void dvl_close_probe(DVL_CTX_PRB ctx);
#ifdef __cplusplus
}
#endif

#endif
