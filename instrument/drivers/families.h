// The compiler families the drivers are built for.
#pragma once

#include "instrument/drivers/driver.h"

// The GNU-based cross compiler ("ctornado"): dravocc_gnu.
extern const DriverFamily kGnuFamily;
// Microsoft Visual C++ 6 ("cvisual") and 7 ("cvisual7"): dravocc_cvisual6, dravocc_cvisual7.
extern const DriverFamily kVisual6Family;
extern const DriverFamily kVisual7Family;

// The Visual C++ drivers' key and value of the remembered C runtime option.
extern const char kRuntimeKey[];
extern const char kRuntimeValue[];
// The name of a Visual C++ output for `source`: the value when it names a
// file (its extension replaced), else <value directory>/<base of source><extension>.
std::string object_file_name(const std::string& value, const std::string& source, const std::string& extension);
// The browse option of a Visual C++ compile step for `source`.
std::string browse_file_option(const std::string& option, const std::string& source);
