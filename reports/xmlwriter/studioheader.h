// The report-header file of a studio project: the project, its file, the
// test node, the configuration and the workspace, read from the file named
// by KOLV_STUDIO_HEADER_FILE (the node's Perl environment file).
#pragma once

// Forgets the earlier values and reads the file; 1 when it was opened, else 0.
int xml_read_studio_header();
// Closes the file and releases the values.
void xml_free_studio_header();

// The values read, or nullptr when absent; valid until xml_free_studio_header.
const char* xml_project_name();
// The project's path, a separator, the project name and ".kvp".
const char* xml_project_file();
const char* xml_node_name();
const char* xml_workspace_name();
const char* xml_configuration_name();
