// Output files written under a temporary name beside their own, renamed
// when complete; an output that is one of the run's inputs is refused.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dvspost {

// Opens `name`'s temporary sibling for writing (FICERROPN on failure) and
// gives its name in `temp`.
std::FILE* open_output(const std::string& name, std::string& temp);
// Closes and renames the temporary file onto `name` (FICERROPN on failure).
void commit_output(std::FILE*& f, const std::string& temp, const std::string& name);
// Closes and removes the temporary file.
void drop_output(std::FILE*& f, const std::string& temp);
// Whether `output` names the same file as one of `inputs` (same device and inode).
bool same_file_as_any(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace dvspost
