// KolvaneRunad: the execution adapter the test-management host loads to run
// studio nodes as its test scripts. Plain C; negative results are failures.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Opens a session through the host's VoxConnect; its identifier, or 0 with
// the error text through `error`.
int SessionOpen(const char* connection, short value16, int value32, const char** error);
// 0; -99 for an unknown session.
int SessionClose(int session);
// Not supported: -1.
int SessionGetOption(int session, const char* name, char* value, int length);
int SessionSetOption(int session, const char* name, const char* value, int length);
int TaskGetOption(int task, const char* name, char* value, int length);
int TaskAbort(int task);
// A new task of the session; -99 for an unknown session, -2 without memory.
int TaskCreate(int session, int unused, const char* first, const char* second);
// 0; -99 for an unknown task.
int TaskClose(int task);
// Sets "Project Name", "Workspace Name" or "Test Node" to the first `length`
// bytes of the value; 0, or -1 with the session's error text.
int TaskSetOption(int task, const char* name, const char* value, int length);
// Runs the studio on the task's node, reports its results as host events and
// copies the logs: 0, -1 with an error text, -2 on a resource failure, -99.
int TaskExecute(int task);
// The session's error code (0), its last error text through `text`; -99.
int RunadError(int session, const char** text);

// The host's script services (its library caskelss).
int VoxConnect(const char* connection, short value16, int value32);
// Records one result event with `pairs` name/value pairs (2 * pairs strings).
int VoxLogEvent(const char* event, int result, const char* description, int pairs, const char* const* nameValues);
// A directory of the host (2: its log directory); null when it has none.
const char* VoxGetPath(int index);

#ifdef __cplusplus
}
#endif
