// The modelcolor run: arguments, default colours, reviewed and modified
// lists, the colour file and the progress file around the engine's walk.
#include "modelcolor.h"

#include "apirik.h"
#include "covprogress.h"
#include "modelwalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("modelcolor", text); }
QString tool() { return QString::fromLatin1(kModelTool); }

// The engine's fatal exit: the walk is abandoned and the run ends with status 7.
struct EngineFailed {};
void engineFatal() { throw EngineFailed(); }

QByteArray withoutLineEnd(QByteArray line) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return line;
}

ElementList::Capsule& capsuleOf(ElementList& list, const QByteArray& name, int* added) {
  for (ElementList::Capsule& c : list.capsules)
    if (c.name == name) return c;
  list.capsules.push_front({name, {}});
  ++*added;
  return list.capsules.front();
}

void closeFile(FILE*& f) {
  if (f) std::fclose(f);
  f = nullptr;
}

}  // namespace

ColourTable::ColourTable() {
  static const char* const builtin[24] = {"55",  "155", "55",  "200", "255", "200", "155", "55",
                                          "55",  "255", "200", "200", "255", "128", "64",  "255",
                                          "240", "128", "94",  "94",  "255", "196", "247", "255"};
  for (int i = 0; i < 24; ++i) components[i] = builtin[i];
}

int ElementList::markOf(const QByteArray& capsule, const QByteArray& element) const {
  for (const Capsule& c : capsules) {
    if (c.name != capsule) continue;
    for (const Entry& e : c.entries)
      if (e.element == element) return e.mark;
  }
  return MARK_NONE;
}

ListFileResult mc_read_list(const QString& path, int mark, ElementList& list) {
  ListFileResult r;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return r;
  r.opened = true;
  bool removals = false;
  while (!f.atEnd()) {
    const QByteArray line = withoutLineEnd(f.readLine());
    const qsizetype comma = line.indexOf(',');
    if (comma <= 0) continue;  // a line starting with a comma, or without one
    QByteArray capsule = line.left(comma);
    const QByteArray element = line.mid(comma + 1);
    if (capsule.startsWith('-')) {
      removals = true;
      ElementList::Capsule& c = capsuleOf(list, capsule.mid(1), &r.capsulesAdded);
      const auto before = c.entries.size();
      std::erase_if(c.entries, [&](const ElementList::Entry& e) { return e.element == element && e.mark == mark; });
      r.entries -= int(before - c.entries.size());
    } else {
      capsuleOf(list, capsule, &r.capsulesAdded).entries.push_front({element, mark});
      ++r.entries;
    }
  }
  f.close();
  if (removals) {
    // Written beside and renamed when complete, so a failure leaves the list as it was.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
      for (const ElementList::Capsule& c : list.capsules)
        for (const ElementList::Entry& e : c.entries)
          if (e.mark == mark) out.write(c.name + ',' + e.element + '\n');
      r.rewritten = out.commit();
    }
    r.rewriteFailed = !r.rewritten;
  }
  return r;
}

bool mc_read_colours(const QString& path, ColourTable& table) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  ColourTable read = table;
  int slot = 0;
  while (!f.atEnd()) {
    const QByteArray line = f.readLine();
    if (slot == 24) return false;
    qsizetype end = 1;
    while (end < line.size() && uchar(line[end]) >= uchar('0')) ++end;
    if (end <= 1) return false;
    read.components[slot++] = line.mid(1, end - 1);
  }
  table = read;
  return true;
}

QByteArray mc_trace_number(uint32_t value) {
  QByteArray out;
  do {
    out += "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value);
  return out;
}

ElementVerdict mc_verdict(int mark, uint32_t covered, uint32_t total, bool incompletelyLinked) {
  if (mark == MARK_MODIFIED) return ElementVerdict::Modified;
  if (total != 0 && covered == total && !incompletelyLinked) return ElementVerdict::Covered;
  if (mark == MARK_REVIEWED) return ElementVerdict::Reviewed;
  if (covered != 0) return ElementVerdict::PartiallyCovered;
  return ElementVerdict::NotCovered;
}

int mc_run(const QStringList& args) {
  auto usage = [] {
    cov_print(tr("Usage: %1 <FDC dir> <tracesFile> <Color file out> [DefaultColorsFile] [-r reviewedfile] [-m modifiedFile]")
                  .arg(tool()));
    return 4;
  };
  ColourTable colours;
  ElementList list;
  ModelOutputs out;
  auto closeAll = [&] {
    closeFile(out.colours);
    closeFile(out.reviewed);
    closeFile(out.modified);
  };

  for (qsizetype i = 3; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-r") || a == QLatin1String("-m")) {
      if (i + 1 >= args.size()) {
        closeAll();
        return usage();
      }
      const bool reviewed = a == QLatin1String("-r");
      const QString file = args[++i];
      const ListFileResult r = mc_read_list(file, reviewed ? MARK_REVIEWED : MARK_MODIFIED, list);
      if (!r.opened) continue;
      cov_print(tr("%1: %2 reviewed methodes for %3 capsules in File %4\n")
                    .arg(tool(), QString::number(r.entries), QString::number(r.capsulesAdded), file));
      if (list.capsules.empty()) continue;
      FILE*& trace = reviewed ? out.reviewed : out.modified;
      cov_print(reviewed ? QStringLiteral("writting reviewed.tio\n") : QStringLiteral("writting modified.tio\n"));
      closeFile(trace);
      trace = std::fopen(reviewed ? "reviewed.tio" : "modified.tio", "w");
    } else if (a.startsWith(u'-')) {
      closeAll();
      return usage();
    } else if (mc_read_colours(a, colours)) {
      cov_print(tr("Color read from file %1").arg(a));
    } else {
      cov_print(tr("malformed color file : %1 !\n").arg(a));
      closeAll();
      return usage();
    }
  }
  if (args.size() < 3) {
    closeAll();
    return usage();
  }

  const QString dir = args[0], traceFile = args[1], colourFile = args[2];
  out.colours = std::fopen(colourFile.toLocal8Bit().constData(), "w");
  if (!out.colours) {
    cov_print(tr("%1: Unable to Create %2!\n").arg(tool(), colourFile));
    cov_print(tr("%1: %2 FDC Files Found\n").arg(tool()).arg(0));
    closeAll();
    return 0;
  }
  cov_print(tr("%1: FDC Input Files Directory: %2\n").arg(tool(), dir));
  cov_print(tr("%1: Trace File: %2\n").arg(tool(), traceFile));
  cov_print(tr("%1: State and Transition Output File:  %2\n").arg(tool(), colourFile));

  ApiRikSetMessageCallback(model_message_print);
  ApiRikSetFatalCallback(engineFatal);
  CovProgress progress;
  int found = 0;
  int status = 0;
  RikContext* context = nullptr;
  try {
    context = ApiRikNewContext();
    if (!context) throw EngineFailed();
    progress.open(dir);
    out.progress = &progress;
    for (const QString& name : cov_list_descriptions(dir)) {
      cov_print(tr("%1: Loading File %2\n").arg(tool(), name));
      ApiRikLoadFile(context, (dir + u'/' + name).toLocal8Bit());
      ++found;
    }
    if (found == 0) cov_print(tr("%1: No FDC file found in %2 !\n").arg(tool(), dir));
    if (found > 0) {
      cov_print(tr("%1: Loading Trace File %2\n").arg(tool(), traceFile));
      ApiRikLoadFile(context, traceFile.toLocal8Bit());
      ApiRikBuild(context);
      model_walk(context, list, colours, out);
      cov_print(tr("%1: Total covered %2/%3\n").arg(tool()).arg(out.coveredSum).arg(out.totalSum), &progress);
      const double rate = out.totalSum ? 100.0 * double(out.coveredSum) / double(out.totalSum) : 0.0;
      std::fprintf(out.colours, "! Total Coverage (%d/%d) %.1f%%\n", int(out.coveredSum), int(out.totalSum), rate);
    }
  } catch (const EngineFailed&) {
    status = 7;
  }
  ApiRikFreeContext(context);
  ApiRikSetFatalCallback(nullptr);
  ApiRikSetMessageCallback(nullptr);
  closeAll();
  if (status == 0) cov_print(tr("%1: %2 FDC Files Found\n").arg(tool()).arg(found), &progress);
  progress.close();
  // The count is in the last message; as a status it would wrap at 256 and meet 4 and 7.
  return status;
}
