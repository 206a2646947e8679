/* The test-management host in small: loads the fake caskelss and the
 * execution adapter as a host loads them, and calls the adapter as the
 * words of its command line say, printing every answer.
 *
 *   runadhost CASKELSS.so ADAPTER.so WORD...
 *
 *   open CONN          SessionOpen(CONN, 16, 32)
 *   create             TaskCreate in the current session
 *   set NAME VALUE     TaskSetOption with the value's length
 *   setn NAME VALUE N  TaskSetOption with length N ("-" for a null value)
 *   exec               TaskExecute
 *   error              RunadError of the current session
 *   session N, task N  make N current (any number, known or not)
 *   closetask, closesession, unsupported
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*OpenFn)(const char*, short, int, const char**);
typedef int (*IdFn)(int);
typedef int (*CreateFn)(int, int, const char*, const char*);
typedef int (*SetFn)(int, const char*, const char*, int);
typedef int (*ErrorFn)(int, const char**);
typedef int (*GetFn)(int, const char*, char*, int);

static void* need(void* lib, const char* name) {
  void* f = dlsym(lib, name);
  if (!f) {
    fprintf(stderr, "runadhost: %s: %s\n", name, dlerror());
    exit(2);
  }
  return f;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: runadhost CASKELSS.so ADAPTER.so WORD...\n");
    return 2;
  }
  /* The host's library first, its symbols visible to the adapter. */
  if (!dlopen(argv[1], RTLD_NOW | RTLD_GLOBAL)) {
    fprintf(stderr, "runadhost: %s\n", dlerror());
    return 2;
  }
  void* lib = dlopen(argv[2], RTLD_NOW);
  if (!lib) {
    fprintf(stderr, "runadhost: %s\n", dlerror());
    return 2;
  }
  OpenFn sessionOpen = (OpenFn)need(lib, "SessionOpen");
  IdFn sessionClose = (IdFn)need(lib, "SessionClose");
  CreateFn taskCreate = (CreateFn)need(lib, "TaskCreate");
  IdFn taskClose = (IdFn)need(lib, "TaskClose");
  SetFn taskSetOption = (SetFn)need(lib, "TaskSetOption");
  IdFn taskExecute = (IdFn)need(lib, "TaskExecute");
  ErrorFn runadError = (ErrorFn)need(lib, "RunadError");
  GetFn taskGetOption = (GetFn)need(lib, "TaskGetOption");
  IdFn taskAbort = (IdFn)need(lib, "TaskAbort");
  int session = 0, task = 0;
  for (int i = 3; i < argc; ++i) {
    const char* w = argv[i];
    int rc = 0;
    if (!strcmp(w, "open") && i + 1 < argc) {
      const char* error = NULL;
      rc = sessionOpen(argv[++i], 16, 32, &error);
      if (rc > 0) session = rc;
      printf("SessionOpen: %d%s%s\n", rc, rc ? "" : " ", rc ? "" : (error ? error : "(no text)"));
    } else if (!strcmp(w, "create")) {
      rc = taskCreate(session, 0, "first", "second");
      if (rc > 0) task = rc;
      printf("TaskCreate(%d): %d\n", session, rc);
    } else if (!strcmp(w, "set") && i + 2 < argc) {
      rc = taskSetOption(task, argv[i + 1], argv[i + 2], (int)strlen(argv[i + 2]));
      printf("TaskSetOption(%d, %s): %d\n", task, argv[i + 1], rc);
      i += 2;
    } else if (!strcmp(w, "setn") && i + 3 < argc) {
      const char* value = strcmp(argv[i + 2], "-") ? argv[i + 2] : NULL;
      rc = taskSetOption(task, argv[i + 1], value, atoi(argv[i + 3]));
      printf("TaskSetOption(%d, %s, %s, %s): %d\n", task, argv[i + 1], argv[i + 2], argv[i + 3], rc);
      i += 3;
    } else if (!strcmp(w, "exec")) {
      fflush(stdout);
      rc = taskExecute(task);
      printf("TaskExecute(%d): %d\n", task, rc);
    } else if (!strcmp(w, "error")) {
      const char* text = NULL;
      rc = runadError(session, &text);
      printf("RunadError(%d): %d %s\n", session, rc, rc == 0 && text ? text : "");
    } else if (!strcmp(w, "session") && i + 1 < argc) {
      session = atoi(argv[++i]);
    } else if (!strcmp(w, "task") && i + 1 < argc) {
      task = atoi(argv[++i]);
    } else if (!strcmp(w, "closetask")) {
      printf("TaskClose(%d): %d\n", task, taskClose(task));
    } else if (!strcmp(w, "closesession")) {
      printf("SessionClose(%d): %d\n", session, sessionClose(session));
    } else if (!strcmp(w, "unsupported")) {
      char buffer[16];
      printf("TaskGetOption: %d, TaskAbort: %d\n", taskGetOption(task, "x", buffer, 16), taskAbort(task));
    } else {
      fprintf(stderr, "runadhost: unknown word %s\n", w);
      return 2;
    }
    fflush(stdout);
  }
  return 0;
}
