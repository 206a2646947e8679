// What the profiling library's tests share: the installation's trace
// configuration, a database holding one static trace block, and the
// messages of the trace core's sink caught in a list.
#pragma once

#include "tcf.h"
#include "tdf.h"
#include "tdfmessages.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << "[\n  " << list.join(QStringLiteral("\n  ")).toStdString() << "\n]";
}

// A block identified by 10 20 (hexadecimal "a 41" in result records): the
// source src/a.c, functions 1 main (line 120), 2 grow (line 200), 4 the
// class java/util/Map, 5 a Java method; text 33 "src/b.h:7".
inline const char* kProfBlock = R"(DB "Hexorin-Tracer"
SO "src/a.c" 12 "txt"
IN "File" 40 "a.c"
LK 120
MS 1 "main"
LK 200
MS 2 "grow"
MS 4 "java/util/Map"
MS 5 "main ([Ljava/lang/String;)V"
TX 33 "src/b.h:7"
ID 10 20
ED
)";

// Catches every message of the trace core while it lives.
class MessageCatcher {
public:
  MessageCatcher() {
    setTraceMessageHandler([this](int severity, const QString& text, const QString& source, int line, int) {
      messages << (severity ? QStringLiteral("error ") : QStringLiteral("warning ")) + source + QLatin1Char(':') +
                      QString::number(line) + QStringLiteral(": ") + text;
    });
  }
  ~MessageCatcher() { setTraceMessageHandler(nullptr); }
  QStringList messages;
};

// A database of the installation's configuration with kProfBlock loaded.
class ProfDatabase {
public:
  ProfDatabase() {
    configurations.reset(loadTCFFile(QStringLiteral(DV_PROFILING_DIR "/../viewers/tracecore/tracer.tcf")));
    database = std::make_unique<TDF>(configurations.get());
    database->setFileName(QStringLiteral("a.tsf"));
    for (const QByteArray& line : QByteArray(kProfBlock).split('\n')) database->parseLine(line + '\n');
  }
  const TDFBlockList* blocks() const { return &database->definitionBlocks(); }
  std::unique_ptr<TCFList> configurations;
  std::unique_ptr<TDF> database;
};
