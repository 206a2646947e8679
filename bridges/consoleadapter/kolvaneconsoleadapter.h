// KolvaneConsoleAdapter: the test-tool interface through which the
// test-management host lets its user pick studio test nodes as scripts and
// open a project in the studio. Plain C; 0 is success.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The size of the host's name buffers and of each half of an option record.
#define TT_BUFFER_SIZE 260

// One option handed to the host: name and value, both zero-terminated.
typedef struct TTOptionRecord {
  char name[TT_BUFFER_SIZE];
  char value[TT_BUFFER_SIZE];
} TTOptionRecord;

// Writes a new GUID ("xxxxxxxx-xxxx-xxxx-xxxxxxxxxxxxxxxx") into `out`.
int TTConnect(void* unused1, void* unused2, void* unused3, void* unused4, char* out);
int TTDisconnect(void);
int TTEditGeneral(void);
int TTNew(void);
int TTRecord(void);
// Copies the script name into `out` when it is not null.
int TTGetName(void* unused, const char* scriptName, char* out);
// Sets *flag to 1 for the functions 1 to 6, 8 and 9, else 0.
int TTGetIsFunctionSupported(void* unused1, void* unused2, int function, int* flag);
// The icon bitmap beside the adapter's own library.
int TTGetIcon(void* unused, char* out);
// Says that Kolvane scripts have no properties.
int TTShowProperties(void);
// Runs the selection dialog; on OK with a project, *records gets a new
// (malloc'd) array of the options "Project Name" and "Test Node", *count 2,
// and both name buffers the node path (or the project's base name).
int TTSelect(void* unused, char* scriptName, char* scriptName2, TTOptionRecord** records, int* count,
             void* unused2, void* parent);
// Starts the studio on the project of the "Project Name" record; 0, or 5.
int TTEdit(void* unused1, void* unused2, void* unused3, TTOptionRecord** records, int* count);

#ifdef __cplusplus
}
#endif
