// Command line of the component-test script compilers: the decoder tables,
// the settings taken from them and the canonical echo of the command line.
#pragma once

// Decodes the command line into the run settings; ends the run with a fatal
// message (CMDFATALE, LANGINCON) when it cannot.
void ptu_analyse_command_line(int argc, char** argv);
// Declares the parameters, options and usage texts to the decoder.
void ptu_declare_command_line();
