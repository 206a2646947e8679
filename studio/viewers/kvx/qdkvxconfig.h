// The configuration dialog of one curve viewer window: the chart title and
// the axis setup (automatic, or per axis the lines, units and dots shown and
// their steps), saved to and loaded from ".cfx" files.
#pragma once

#include "qdkvxchart.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QDRes;
class QDResGroup;

class QDKVXConfig : public QDialog {
  Q_OBJECT
public:
  explicit QDKVXConfig(QWidget* parent = nullptr, const char* name = nullptr);

  QString title() const { return m_title; }
  bool automaticScale() const { return m_settings.automaticScale; }
  bool showLines(int axis) const { return m_settings.showLines[axis]; }
  bool showUnits(int axis) const { return m_settings.showUnits[axis]; }
  bool showDots(int axis) const { return m_settings.showDots[axis]; }
  float lineStep(int axis) const { return m_settings.lineStep[axis]; }
  float unitStep(int axis) const { return m_settings.unitStep[axis]; }
  float dotStep(int axis) const { return m_settings.dotStep[axis]; }
  // The stored axis setup the chart building reads.
  const QDKVXSettings& settings() const { return m_settings; }

  // The widgets, for tests and screenshots.
  QLineEdit* titleEdit() const { return m_titleEdit; }
  QCheckBox* automaticBox() const { return m_automatic; }
  QCheckBox* showBox(int kind, int axis) const { return m_show[kind][axis]; }
  QLineEdit* stepEdit(int kind, int axis) const { return m_step[kind][axis]; }
  QGroupBox* axisGroup(int axis) const { return m_axisGroup[axis]; }
  QPushButton* helpButton() const { return m_help; }

  // Message boxes and file dialogs give way to these answers in batch runs
  // and tests: the file name asked for, and the answer to "Replace?".
  static void setBatchAnswers(bool batch, const QString& fileName = QString(), bool replace = false);

public slots:
  void accept() override;
  void reject() override;
  void help() {}
  void save();
  void load();
  void updateEnabled();
  void autoScaleToggled(bool on);
  // The "kvxconfig" group made from the widgets (owned by the caller).
  QDResGroup* toResources() const;
  void fromResources(QDRes* entry);

private:
  enum Kind { Lines = 0, Units = 1, Dots = 2 };
  void showStored();
  QString askFileName(bool saving);
  void critical(const QString& text);

  QString m_title;
  QDKVXSettings m_settings;
  QLineEdit* m_titleEdit;
  QCheckBox* m_automatic;
  QGroupBox* m_axisGroup[3];
  QCheckBox* m_show[3][3];
  QLineEdit* m_step[3][3];
  QPushButton* m_help;
};
