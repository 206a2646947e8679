// The compiler driver's environment settings, its version and settings
// display, and the Perl settings script env_dravocc.pl that the port's
// library build reads.
#pragma once

#include "instrument/drivers/driver.h"

#include <string>
#include <string_view>

// Reads DRAVOOBJ and the DVL_ variables into the settings (after DVLTGT and the tool directory).
void read_driver_settings(Driver& d);
// Prints the version and settings display.
void print_version(const Driver& d);
// Prints the banner lines that end the version and help displays.
void print_banner();
// A Perl single-quoted string literal holding `text` unchanged.
std::string perl_quote(std::string_view text);
// The settings section ("# Settings:" and one line a --NAME=VALUE setting).
void write_settings_section(const Driver& d, std::string& script);
// The whole settings script; `link_step` names the node after the output name.
std::string settings_script(Driver& d, bool link_step);
