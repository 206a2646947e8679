// The trace receiver's command line and its usage text.
#include "klvpcommand.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("KLVPD", text); }

bool isDecimal(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

KlvpCommand klvp_decode_command(const QStringList& arguments) {
  KlvpCommand command;
  KlvpSettings& s = command.settings;
  bool portSeen = false;
  bool delimiterSeen = false;
  bool addressSeen = false;
  static const char* const extensions[] = {".rio", ".tmf", ".tzf", ".tio", ".tdf"};
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool isPort = a == "-p" || a == "--port";
    const bool isDelimiter = a == "-d" || a == "--delimiter";
    const bool isAddress = a == "-a" || a == "--address";
    if (isPort || isDelimiter || isAddress) {
      const QString name = isPort ? "--port" : isDelimiter ? "--delimiter" : "--address";
      bool& seen = isPort ? portSeen : isDelimiter ? delimiterSeen : addressSeen;
      if (seen) {
        command.error = tr("'%1' option used more than once").arg(name);
        return command;
      }
      seen = true;
      if (i + 1 >= arguments.size()) {
        command.error = tr("No argument to '%1' option").arg(name);
        return command;
      }
      const QString value = arguments[++i];
      if (isAddress) {
        if (!s.address.setAddress(value)) {
          command.error = tr("Option '%1' argument must be an IP address (got '%2')").arg(name, value);
          return command;
        }
        continue;
      }
      if (!isDecimal(value)) {
        command.error = tr("Option '%1' argument must be a decimal number (got '%2')").arg(name, value);
        return command;
      }
      // A number too long for an int cannot be a port; the bind refuses it.
      bool ok = false;
      const qulonglong n = value.toULongLong(&ok);
      if (isPort)
        s.port = ok && n <= 65535 ? static_cast<int>(n) : 65536;
      else
        s.delimiter = static_cast<unsigned char>(ok ? n & 0xff : value.right(3).toUInt() & 0xff);
    } else if (a == "-s" || a == "--status") {
      s.status = true;
      if (i + 1 < arguments.size() && !arguments[i + 1].startsWith('-')) s.statusPath = arguments[++i];
    } else if (a == "-o" || a == "--oneshot") {
      s.oneShot = true;
    } else if (a == "-h" || a == "--help") {
      command.help = true;
    } else {
      for (int kind = 0; kind < 5; ++kind)
        if (a.endsWith(QLatin1String(extensions[kind]), Qt::CaseInsensitive)) {
          s.paths[kind] = a;
          break;
        }
    }
  }
  return command;
}

QString klvp_usage_text(const QString& product, const QString& tool, const QStringList& features) {
  QString text = tr("%1 - %2 \nReceives execution traces on a socket port (default is 7777).\n"
                    "Traces are delimited by one byte (default is 94 that is ASCII ^).\n\n"
                    "Usage: klvpd [options] [files]\n  where options are:\n"
                    "      -p|--port <decimal-port-number>: default is 7777\n"
                    "      -d|--delimiter <decimal-value-of-delimiter-byte>: default is 94 (ASCII ^)\n"
                    "      -o|--oneshot: to exit when first client closes\n"
                    "      -h|--help: this help\n"
                    "      -s|--status [<status-file>]: to write the status file when the connection closes, "
                    "default file is klvpd.log\n"
                    "      -a|--address <listening-address>: default is 127.0.0.1 (this host only)\n"
                    "  and files are dynamic files where traces are to be split\n"
                    "  defaults file names are:\n")
                     .arg(product, tool);
  const KlvpSettings defaults;
  for (int kind = 0; kind < 5; ++kind)
    text += tr("      %1 for %2 datas\n").arg(defaults.paths[kind], features.value(kind));
  text += tr("\nExamples:\n> klvpd\n> klvpd --port 7778 --delimiter 95 -o c:\\temp\\coverage.tio "
             "c:\\temp\\trace.tdf c:\\temp\\profiling.tzf\n");
  return text;
}
