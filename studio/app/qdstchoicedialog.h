// The dialog in which the user picks one import or export feature.
#pragma once

#include <QDialog>
#include <QList>

class QDStFeatureRunInterface;
class QListWidget;

// One entry of the dialog: the title shown, the feature and its interface.
struct QDStChoice {
  QString title;
  QString feature;
  QDStFeatureRunInterface* iface = nullptr;
};

class QDStChoiceDialog : public QDialog {
  Q_OBJECT
public:
  QDStChoiceDialog(QWidget* parent = nullptr, const char* name = nullptr);

  // Lists the titles in order, the first one current and none selected.
  void setChoices(const QList<QDStChoice>& choices);
  // After exec(): the choice at the current row when accepted, else null.
  const QDStChoice* selection() const { return m_selection; }
  QListWidget* listBox() const { return m_list; }

public slots:
  void accept() override;
  void reject() override;

private:
  QListWidget* m_list;
  QList<QDStChoice> m_choices;
  const QDStChoice* m_selection = nullptr;
};
