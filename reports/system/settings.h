// What dvspostpro was asked to read, write and show.
#pragma once

#include <string>

namespace dvspost {

struct RunSettings {
  std::string result_file;       // the .rio to analyse
  std::string data_file;         // the .rod to write
  std::string report_file;       // the .ro to write
  std::string tdc_file;          // the .tdc to read
  std::string options;           // the effective options
  int report_level = 0;          // -RA: 0 RA, 1 TEST, 2 ERR
  int value_mode = 0;            // -VA: 0 EVAL, 1 NOEVAL, 2 COMBINE
  int landscape = 1;
  int detail = 1;                // 0 with -SUMMARY
  int no_text_report = 0;        // -NORO
  int data_wanted = 1;
  int comments = 1;
  int language = 2;              // 0 FR, 1 FA, 2 GB
  int log = 1;
};

}  // namespace dvspost
