// The monitor's configuration: the labels of metrics and fields, each user's
// metrics, the built-in file "TPM_built_in.cfg" and the database
// directory's "TPM.cfg" with events, time window and last view.
#pragma once

#include "tpmmodel.h"

#include <QMap>
#include <QObject>

class QWidget;

// Labels of one metric: 0 the metric, k field k.
using TPMLabels = QMap<int, QString>;

class TPMConfig : public QObject {
  Q_OBJECT
public:
  explicit TPMConfig(QWidget* owner);
  // Adds the labels of the installation's built-in file.
  bool ReadBuiltInConfig();
  // Reads "TPM.cfg" of the directory into the labels and the window's state.
  bool ReadConfig(const QString& dir, QList<TPMCurve*>& curves, QDateTime& start, QDateTime& end, int& zoom,
                  TPMCurve*& left, TPMCurve*& right, QList<TPMEvent*>& events);
  // Finds the metrics of each user from the data files; interactive asks for labels of new metrics.
  bool DetectMetrics(const QString& dir, bool interactive);
  // Writes "TPM.cfg" of the directory; always true.
  bool WriteConfig(const QString& dir, const QList<TPMCurve*>& curves, const QDateTime& start, const QDateTime& end,
                   int zoom, const TPMCurve* left, const TPMCurve* right, const QList<TPMEvent*>& events);
  // The label of a metric's index, or an empty text.
  QString label(const QString& key, int index) const;

  TPMOrderedDict<TPMLabels> labels;
  TPMOrderedDict<QStringList> userMetrics;
  QColor lastColour;
  bool configureNew = false;
  bool askConfigure = true;
  QWidget* owner;

private:
  bool readFile(const QString& path, const QString& failure, class QDRes** top);
  void readMetricGroups(class QDRes* first, bool keepPresent);
};

// Resource tags of metric keys and back: keys that are no tag are written in a reversible form.
QByteArray tpmTagOfKey(const QString& key);
QString tpmKeyOfTag(const QByteArray& tag);
