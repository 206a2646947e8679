/* The link between a tester and the system-test agent of its host, used
   when the tester is built with DVS_DYNFLW: rendezvous, inter-tester
   messages and the live sequence diagram go through it. The runtime calls
   the dvs_agent_* functions only when an object providing them is linked
   (they are weak here) and the boot connected the tester. */
#ifndef DVSAGENT_H
#define DVSAGENT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Connects the tester: nonzero when the agent cannot be reached. Sets the
   socket (above 0 once connected), the time-out and the activation flag. */
int priv_boot_tagtlk(int *socket, const char *instance, const char *naming, int *timeout, int *activated);
/* Closes the connection. */
void priv_close_tagtlk(int *socket);

/* Nonzero when the rendezvous failed. */
int dvs_agent_rendezvous(int socket, const char *name)
#if defined(__GNUC__)
    __attribute__((weak))
#endif
    ;
/* Nonzero when the message could not be handed over. */
int dvs_agent_intersend(int socket, const char *value, const char *destination)
#if defined(__GNUC__)
    __attribute__((weak))
#endif
    ;
/* Waits for a message: nonzero on failure; the sender and the text point into `buffer`. */
int dvs_agent_interrecv(int socket, int timeout, char *buffer, int size, char **sender, char **info)
#if defined(__GNUC__)
    __attribute__((weak))
#endif
    ;
/* One line of the live sequence diagram. */
void dvs_agent_trace(int socket, const char *text)
#if defined(__GNUC__)
    __attribute__((weak))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
