// The challenge on the shared secret between the supervisor and the agent,
// and the key file that holds the secret.
#pragma once

#include <string>

namespace dvs {

// Hex (lower case) of HMAC-SHA256 of `message` under `key`.
std::string hmac_sha256_hex(const std::string& key, const std::string& message);

// `bytes` random bytes from the system's generator, as hex; "" on failure.
std::string random_hex(int bytes);

// Compares two texts in a time that does not depend on where they differ.
bool same_secret_text(const std::string& a, const std::string& b);

// What the agent answers to the supervisor's nonce `ns` with its own `na`.
std::string agent_proof(const std::string& secret, const std::string& ns, const std::string& na);
// What the supervisor answers to the agent's nonce.
std::string supervisor_proof(const std::string& secret, const std::string& na, const std::string& ns);
// The session token both ends derive; presented on trace and data connections.
std::string session_token(const std::string& secret, const std::string& na, const std::string& ns);

// The key file to use: `option` when not empty, else $DVS_KEYFILE, else
// $HOME/.kolvane/dvs.key.
std::string key_file_path(const std::string& option);

// Reads the secret (first line) of a key file that only its owner may read;
// false with a message in `error` otherwise.
bool read_key_file(const std::string& path, std::string& secret, std::string& error);

// Shortest secret a key file may hold.
inline constexpr std::size_t kMinSecret = 16;

}  // namespace dvs
