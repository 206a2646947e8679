/* The test-management host in small for the console adapter: loads the
 * adapter with dlopen as the host does and calls its plain C functions.
 *
 *   consolehost ADAPTER.so PROJECT
 *
 * prints the shape of the GUID of TTConnect, the supported functions, the
 * icon's file name, and what TTEdit answers without and with a project. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "../kolvaneconsoleadapter.h"

typedef int (*ConnectFn)(void*, void*, void*, void*, char*);
typedef int (*SupportedFn)(void*, void*, int, int*);
typedef int (*IconFn)(void*, char*);
typedef int (*NoArgFn)(void);
typedef int (*EditFn)(void*, void*, void*, TTOptionRecord**, int*);

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: consolehost ADAPTER.so PROJECT\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW);
  if (!lib) {
    fprintf(stderr, "consolehost: %s\n", dlerror());
    return 2;
  }
  ConnectFn connect = (ConnectFn)dlsym(lib, "TTConnect");
  SupportedFn supported = (SupportedFn)dlsym(lib, "TTGetIsFunctionSupported");
  IconFn icon = (IconFn)dlsym(lib, "TTGetIcon");
  NoArgFn properties = (NoArgFn)dlsym(lib, "TTShowProperties");
  EditFn edit = (EditFn)dlsym(lib, "TTEdit");
  if (!connect || !supported || !icon || !properties || !edit) {
    fprintf(stderr, "consolehost: a function is missing\n");
    return 2;
  }
  char buffer[TT_BUFFER_SIZE];
  connect(NULL, NULL, NULL, NULL, buffer);
  /* Every field zero-padded: 8-4-4-16 hexadecimal digits. */
  int shape = strlen(buffer) == 35 && buffer[8] == '-' && buffer[13] == '-' && buffer[18] == '-';
  for (int i = 0; buffer[i]; ++i)
    if (buffer[i] != '-' && !strchr("0123456789abcdef", buffer[i])) shape = 0;
  printf("TTConnect: %s\n", shape ? "8-4-4-16 hexadecimal digits" : buffer);
  printf("supported:");
  for (int f = 0; f <= 10; ++f) {
    int flag = -1;
    supported(NULL, NULL, f, &flag);
    if (flag) printf(" %d", f);
  }
  printf("\n");
  icon(NULL, buffer);
  printf("TTGetIcon: %s\n", strrchr(buffer, '/') ? strrchr(buffer, '/') + 1 : buffer);
  fflush(stdout);
  printf("TTShowProperties: %d\n", properties());
  TTOptionRecord records[2];
  memset(records, 0, sizeof records);
  snprintf(records[0].name, TT_BUFFER_SIZE, "Test Node");
  snprintf(records[0].value, TT_BUFFER_SIZE, "Group.Node");
  TTOptionRecord* list = records;
  int count = 1;
  printf("TTEdit without a project: %d\n", edit(NULL, NULL, NULL, &list, &count));
  snprintf(records[1].name, TT_BUFFER_SIZE, "Project Name");
  snprintf(records[1].value, TT_BUFFER_SIZE, "%s", argv[2]);
  count = 2;
  printf("TTEdit: %d\n", edit(NULL, NULL, NULL, &list, &count));
  return 0;
}
