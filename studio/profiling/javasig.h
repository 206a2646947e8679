// Java method signatures of a static trace made readable: type descriptors
// of the virtual machine ("[Ljava/lang/String;") become type names
// ("java.lang.String[]"), a method text becomes a declaration.
#pragma once

#include <QString>

// A sequence of type descriptors as type names separated by ",".
QString javaTypeListText(const QString& descriptors);
// "name (parameters)return" as "return name(parameters)", "/" made "."; a
// text without "(" or ")" comes back unchanged.
QString javaMethodText(const QString& method);
