#include "qdtgeneratecsv.h"

#include "qdtracer.h"
#include "qdtview.h"
#include "tdf.h"
#include "tdfobjects.h"

#include "project/qdstplugin.h"
#include "toolkit/qdinstall.h"
#include "toolkit/qdres.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

bool QDTGenerateCSV::interactive = true;

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDTGenerateCSV", text, comment);
}

const char* const typeCodes[QDTGenerateCSV::kindCount] = {"", "MSG", "CAL", "RET", "INS", "DEI", "", "NOT", "GLY", "SYN",
                                                          "ACT", "LST", "LED", "", "", "", "TST", "TSP", ""};
const char* const headers[QDTGenerateCSV::columnCount] = {"Time", "ObjectType", "Thread", "FromLifeLine", "ToLifeLine",
                                                          "Text", "Coverage", "HeapSize", "Miscellaneous"};

const char* const columnIds[QDTGenerateCSV::columnCount] = {"TIME_STAMP", "OBJECT_TYPE", "THREAD_NUMBER", "FROM_LIFE_LINE",
                                                            "TO_LIFE_LINE", "TEXT", "COVERAGE", "HEAP_SIZE", "MISC"};
const char* const kindIds[QDTGenerateCSV::kindCount] = {
    nullptr, "MESSAGE", "MESSAGE_CALL", "MESSAGE_RETURN", "INSTANCE", "INSTANCE_DELETE", nullptr, "NOTE", "GLYPH",
    "SYNCHRONISATION", "ACTION", "LOOP_START", "LOOP_END", nullptr, nullptr, nullptr, "TRIGGER_START", "TRIGGER_STOP", nullptr};

bool neverWritten(int kind) { return kind == 6 || kind == 13 || kind == 14 || kind == 15 || kind == 18; }

QString modelName(const TDFMessage* m) { return m && m->model() ? m->model()->name() : QString(); }

}  // namespace

QDTGenerateCSV::QDTGenerateCSV() {
  for (int k = 0; k < kindCount; ++k) excluded[k] = neverWritten(k);
}

QString QDTGenerateCSV::columnName(int column) {
  return column >= 0 && column < columnCount ? tr(headers[column], "Column Header") : QString();
}

QString QDTGenerateCSV::typeCode(int kind) {
  return kind >= 0 && kind < kindCount ? QString::fromLatin1(typeCodes[kind]) : QString();
}

QString QDTGenerateCSV::safeCell(const QString& text) {
  QString cell = text;
  if (!cell.isEmpty() && (cell[0] == u'=' || cell[0] == u'+' || cell[0] == u'-' || cell[0] == u'@'))
    cell.prepend(u'\'');
  if (cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r')) {
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    cell = u'"' + cell + u'"';
  }
  return cell;
}

QString QDTGenerateCSV::completedName(const QString& name) {
  if (name.endsWith(QStringLiteral(".txt")) || name.endsWith(QStringLiteral(".csv"))) return name;
  return name + QStringLiteral(".txt");
}

QDTGenerateCSV::SettingsStatus QDTGenerateCSV::readSettings(const QString& name) {
  if (!QFileInfo::exists(name)) return SettingsMissing;
  std::unique_ptr<QDRes> root(QDRes::read(name));
  if (!root) return SettingsUnreadable;
  auto* group = root->type() == QDRes::Group ? static_cast<QDResGroup*>(root.get()) : nullptr;
  if (!group || !group->child()) return SettingsMalformed;
  QDRes* header = group->child()->search("generate_header");
  generateHeader = header && header->type() == QDRes::Boolean && static_cast<QDResBoolean*>(header)->value();
  QDRes* columns = group->child()->search("columns");
  if (!columns || columns->type() != QDRes::List || !static_cast<QDResList*>(columns)->isListOf(QDRes::Identifier))
    return SettingsMalformed;
  enabled.fill(false);
  int position = 0;
  auto* list = static_cast<QDResList*>(columns);
  for (int i = 0; i < list->count() && position < columnCount; ++i) {
    const QByteArray id = static_cast<QDResIdentifier*>(list->at(i))->value();
    for (int c = 0; c < columnCount; ++c) {
      if (id != columnIds[c]) continue;
      // The column moves to this position; the one there takes its place.
      const int from = int(std::find(order.begin(), order.end(), c) - order.begin());
      std::swap(order[position], order[from]);
      enabled[c] = true;
      ++position;
      break;
    }
  }
  if (QDRes* filter = group->child()->search("filter")) {
    if (filter->type() != QDRes::List || !static_cast<QDResList*>(filter)->isListOf(QDRes::Identifier))
      return SettingsMalformed;
    for (int k = 0; k < kindCount; ++k) excluded[k] = neverWritten(k);
    auto* kinds = static_cast<QDResList*>(filter);
    for (int i = 0; i < kinds->count(); ++i) {
      const QByteArray id = static_cast<QDResIdentifier*>(kinds->at(i))->value();
      for (int k = 0; k < kindCount; ++k)
        if (kindIds[k] && id == kindIds[k]) excluded[k] = true;
    }
  }
  return SettingsRead;
}

bool QDTGenerateCSV::isSkipped(TDFObject* o, QDTView* view) const {
  const int kind = o->kind();
  if (neverWritten(kind)) return true;
  if (TDFMessage* m = o->asMessage())
    if (m->call() && excluded[TDFObject::MessageCall]) return true;
  if (TDFNote* n = o->asNote())
    if (n->attached() && n->attached()->asMessage()) return true;
  if (kind < kindCount && excluded[kind]) return true;
  // Objects the diagram does not show are left out; objects it never draws are written.
  if (view && view->database() && o->ownerData() && view->rowOf(o) < 0 && !o->asInstance() && kind != TDFObject::MessageCall)
    return true;
  return false;
}

QString QDTGenerateCSV::cellText(TDF* db, TDFObject* o, int column) const {
  auto escaped = [this](QString s) {
    if (!separator.isEmpty()) s.replace(separator, escapeSeparator);
    return s;
  };
  auto named = [&](const TDFInstance* i) {
    return escaped(i ? i->text() : QCoreApplication::translate("QDTGenerateCSV", "World", "Name of the World Instance"));
  };
  TDFMessage* msg = o->asMessage();
  TDFReturn* ret = o->asReturn();
  TDFMessage* retMsg = ret ? ret->message() : nullptr;
  switch (column) {
    case TimeStamp: return QString::number(o->time());
    case ObjectType: return typeCode(o->kind());
    case ThreadNumber: {
      TDFThread* t = msg ? msg->thread() : retMsg ? retMsg->thread() : nullptr;
      if (!t) return QString();
      if (!t->name.isEmpty()) return escaped(t->name);
      return escaped(QCoreApplication::translate("ToolTip", "Thread  ID: %1", "%1 is an identifier").arg(t->threadId));
    }
    case FromLifeLine:
      if (msg) return named(msg->source());
      if (ret) return named(retMsg ? retMsg->target() : nullptr);
      if (TDFInstanceDelete* d = o->asInstanceDelete()) return named(d->instance());
      if (TDFNote* n = o->asNote()) return named(n->attached() ? n->attached()->asInstance() : nullptr);
      if (TDFGlyph* g = o->asGlyph()) return named(g->attached() ? g->attached()->asInstance() : nullptr);
      if (TDFAction* a = o->asAction()) return named(a->instance());
      if (TDFLoopStart* l = o->asLoopStart()) return named(l->instance());
      if (TDFLoopEnd* l = o->asLoopEnd()) return named(l->instance());
      return QString();
    case ToLifeLine:
      if (msg) return named(msg->target());
      if (ret) return named(retMsg ? retMsg->source() : nullptr);
      return QString();
    case Text: {
      QString text = o->kind() == TDFObject::Note ? o->asNote()->fullText() : o->text();
      if (text.isEmpty()) {
        if (msg) text = modelName(msg);
        else if (TDFMessageCall* c = o->asMessageCall()) text = modelName(c->message());
        else if (ret) text = modelName(retMsg);
      }
      return escaped(text);
    }
    case Coverage: return QString();  // the traces carry no coverage values
    case HeapSize:
      if ((msg || ret || o->asMessageCall()) && db && db->hasHeapSize())
        return tr("%1/%2", "%1 is heap size value, %2 max heap size").arg(o->heapSize()).arg(db->maximumHeapSize());
      return QString();
    case Misc:
      if (msg) {
        if (msg->isCreationCall()) return escaped(tr("CreateInstance", "Miscellaneous value for message creating an instance"));
        if (msg->call())
          return escaped(tr("MessageCall=%1", "Miscellaneous value for message call id (%1:number)").arg(msg->call()->callId()));
        return QString();
      }
      if (TDFMessageCall* c = o->asMessageCall())
        return escaped(tr("MessageCall=%1", "Miscellaneous value for message call id (%1:number)").arg(c->callId()));
      if (ret) return ret->deletion() ? escaped(tr("DeleteInstance", "Miscellaneous value for message return destroying an instance")) : QString();
      if (TDFSynchronisation* s = o->asSynchronisation()) {
        QStringList names;
        for (TDFInstance* i : s->instances()) names << named(i);
        return names.join(escapeSeparator);
      }
      if (TDFLoopStart* l = o->asLoopStart()) return escaped(l->loopId());
      if (TDFLoopEnd* l = o->asLoopEnd()) return l->loopStart() ? escaped(l->loopStart()->loopId()) : QString();
      return QString();
    default: return QString();
  }
}

bool QDTGenerateCSV::writeFile(const QString& name, TDF* db, QDTView* view, QString* error) const {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    if (error) *error = tr("Cannot open file \"%1\".").arg(name);
    return false;
  }
  QTextStream out(&file);
  if (generateHeader) {
    QStringList cells;
    for (int c : order)
      if (enabled[c]) cells << safeCell(columnName(c));
    out << cells.join(separator) << '\n';
  }
  if (db)
    for (TDFObject* o : db->objects()) {
      if (isSkipped(o, view)) continue;
      bool first = true;
      for (int c : order) {
        if (!enabled[c]) continue;
        if (!first) out << separator;
        first = false;
        out << safeCell(cellText(db, o, c));
      }
      out << '\n';
    }
  out.flush();
  file.close();
  if (file.error() != QFile::NoError) {
    if (error) *error = tr("Cannot open file \"%1\".").arg(name);
    return false;
  }
  return true;
}

void QDTGenerateCSV::generate(QWidget* parent, TDF* db, QDTView* view) {
  StudioInterface* studio = QDTracer::studio();
  if (studio) {
    separator = studio->csvSeparator();
    escapeSeparator = studio->csvEscapeSeparator();
  }
  if (settingsPending) {
    settingsPending = false;
    const QString conf = (studio ? studio->libraryDir() : QDInstall::libraryDir()) + QStringLiteral("/tracer-csv.conf");
    switch (readSettings(conf)) {
      case SettingsMissing: QDTracer::showStatus(tr("No RuntimeTrace CSV configuration file.")); break;
      case SettingsUnreadable: QDTracer::report(tr("Cannot open configuration file \"%1\".").arg(conf)); break;
      case SettingsMalformed:
        QDTracer::report(tr("Malformed configuration file, keep default csv configuration.") + u' ' + conf);
        break;
      case SettingsRead: break;
    }
  }
  if (interactive) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("trace-csv"));
    dialog.setWindowTitle(tr("Generate CSV"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("Generate CSV to File:"), &dialog));
    auto* nameBox = new QLineEdit(fileName, &dialog);
    layout->addWidget(nameBox);
    layout->addWidget(new QLabel(tr("Note: Column separator character is defined in General/Misc preferences."), &dialog));
    auto* header = new QCheckBox(tr("Generate Columns Header"), &dialog);
    header->setChecked(generateHeader);
    layout->addWidget(header);
    auto* columns = new QListWidget(&dialog);
    for (int c : order) {
      auto* item = new QListWidgetItem(columnName(c), columns);
      item->setData(Qt::UserRole, c);
      item->setCheckState(enabled[c] ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(columns);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    fileName = nameBox->text();
    generateHeader = header->isChecked();
    for (int row = 0; row < columns->count(); ++row) {
      const int c = columns->item(row)->data(Qt::UserRole).toInt();
      order[row] = c;
      enabled[c] = columns->item(row)->checkState() == Qt::Checked;
    }
  }
  const QString name = completedName(fileName);
  if (QFileInfo::exists(name) && interactive &&
      QMessageBox::question(parent, tr("Generate CSV"), tr("This file already exists, overwrite it ?\n\"%1\"").arg(name),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  QString error;
  if (!writeFile(name, db, view, &error)) {
    if (interactive) QMessageBox::critical(parent, tr("Generate CSV"), error);
    QDTracer::report(error);
    return;
  }
  QDTracer::showStatus(tr("CSV Generation done."));
}
