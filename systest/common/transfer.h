// File transfer on a data connection: binary (bytes unchanged) or text
// (line ends travel as CR LF).
#pragma once

#include <string>

namespace dvs {

// Sends the open file `file_fd` on `socket_fd`; in text mode every LF goes
// out as CR LF. False when reading or sending failed.
bool transfer_send(int socket_fd, int file_fd, bool text_mode);

// Receives until the peer closes into `path`, through a temporary file
// beside it that replaces `path` only when the whole file arrived; in text
// mode every CR LF becomes LF, also when a chunk ends between the CR and the
// LF. A peer silent for `idle_ms` fails the transfer. The new file gets the
// default permissions of new files. False on any failure (`path` unchanged).
bool transfer_receive(int socket_fd, const std::string& path, bool text_mode, int idle_ms);

// Converts one received chunk of text: CR LF to LF; a final CR is kept in
// `carry` for the next chunk. Call with `last` true after the final chunk.
std::string transfer_text_chunk(const char* data, std::size_t size, bool& carry, bool last = false);

}  // namespace dvs
