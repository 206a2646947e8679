// The search dialog of the trace viewer: text (with the history shared by
// every viewer), direction, kinds of object searched, wildcard or regular
// expression. It searches nothing itself: "Find Next" emits nextSearch().
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class QDTSearchDialog : public QDialog {
  Q_OBJECT
public:
  QDTSearchDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
  void setFindText(const QString& text);
  QString findText() const;
  bool isForward() const;
  // The box of a kind of trace object (message, instance, note, synchronisation, action, loop start).
  bool searchesKind(int kind) const;
  QCheckBox* kindBox(int kind) const;
  // Whether texts are wildcards (else regular expressions); shared by every window of the process.
  static bool useWildcard();
  static void setUseWildcard(bool on);

  QComboBox* text;
  QRadioButton *forward, *backward, *wildcard, *regexp;
  QPushButton* findNext;

signals:
  void nextSearch();

public slots:
  void accept() override;
  void clickedHelp();
  void updateEnabled();
  void searchTypeChanged();

private:
  QCheckBox* m_kinds[6];
};
