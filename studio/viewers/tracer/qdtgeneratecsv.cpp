#include "qdtgeneratecsv.h"

#include "qdtracer.h"
#include "qdtview.h"
#include "tdf.h"
#include "tdfobjects.h"

#include "project/qdstplugin.h"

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

bool QDTGenerateCSV::interactive = true;

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDTGenerateCSV", text, comment);
}

const char* const typeCodes[QDTGenerateCSV::kindCount] = {"", "MSG", "CAL", "RET", "INS", "DEI", "", "NOT", "GLY", "SYN",
                                                          "ACT", "LST", "LED", "", "", "", "TST", "TSP", ""};
const char* const headers[QDTGenerateCSV::columnCount] = {"Time", "ObjectType", "Thread", "FromLifeLine", "ToLifeLine",
                                                          "Text", "Coverage", "HeapSize", "Miscellaneous"};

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
