// What the trace core's tests share: a small configuration, a database
// fed from a text, and the messages of the sink caught in a list.
#pragma once

#include "tcf.h"
#include "tdf.h"
#include "tdfmessages.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Texts in GoogleTest's messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << "[\n  " << list.join(QStringLiteral("\n  ")).toStdString() << "\n]";
}

// The configuration of the tests: blocks identified by two numbers, nested
// calls, a File type, a Class type named "<name>_<occurrence>", styles 1 and
// 5, a running and a blocked thread state, one glyph kind.
inline const char* kTestTcf = R"(
tcf {
  name = "Test-Tracer";
  id_length = 2;
  control_flow = NESTED;
  style { name = "plain"; id = 1; }
  style { name = "loud"; id = 5; text { style = ( BOLD, ITALIC ); } }
  instance_type { id = File; }
  instance_type { id = Class; naming = ( "%1_%2", STATIC_NAME, D_OCCURENCE ); }
  thread_state { id = 1; name = "Running"; is_active_state = true; }
  thread_state { id = 2; name = "Blocked"; }
  glyph { id = 7; name = "failed"; type = CALL_FAILED; }
}
tcf {
  name = "Other-Tracer";
  id_length = 1;
}
)";

// A definition block of the test configuration: id 10 20, a source, a File
// instance 33 and a Class instance 34, messages 1 to 3 and texts 40 and 41.
inline const char* kTestBlock = R"(DB "Test-Tracer"
SO "prog.c" 12 "txt"
IN "File" 33 "prog.c"
IN "Class" 34 "Phone"
LK 125
MS 1 "main"
MS 2 "dial"
MS 3 "hang"
TX 40 "ringing"
TX 41 "busy"
ID 10 20
ED
)";

// Every message of the sink, as "error:line:text" or "warning:line:text".
class MessageCatcher {
public:
  MessageCatcher() {
    setTraceMessageHandler([this](int severity, const QString& text, const QString& source, int line, int) {
      messages << QStringLiteral("%1:%2:%3").arg(severity ? "error" : "warning").arg(line).arg(text);
      sources << source;
    });
  }
  ~MessageCatcher() { setTraceMessageHandler({}); }
  QStringList messages;
  QStringList sources;
};

// A database over the test configuration with its messages caught.
class TraceTest : public ::testing::Test {
protected:
  TraceTest() {
    QDRes* res = QDRes::readText(kTestTcf, QStringLiteral("test.tcf"));
    configurations.reset(loadTCF(res));
    delete res;
    db = std::make_unique<TDF>(configurations.get());
  }
  // Parses every line of `text`, each with its line feed; the last object.
  TDFObject* feed(const char* text) {
    TDFObject* last = nullptr;
    for (const QByteArray& line : QByteArray(text).split('\n')) {
      if (line.isEmpty()) continue;
      if (TDFObject* o = db->parseLine(line + '\n')) last = o;
    }
    return last;
  }
  TDFDefinitionBlock* block() { return db->definitionBlocks().first(); }
  // The instance with that dynamic id.
  TDFInstance* instance(uint32_t id) { return db->findInstance(id); }

  MessageCatcher caught;
  std::unique_ptr<TCFList> configurations;
  std::unique_ptr<TDF> db;
};
