// Pages of the studio's preferences dialog: the page interface, the base of
// concrete pages that links them into a tree, and the empty heading page.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class PreferencePageInterface {
public:
  virtual ~PreferencePageInterface();
  virtual QString tag() = 0;
  virtual QString title() = 0;
  virtual QString helpTag() = 0;
  // Builds the page's widget under parent, the first time it is shown.
  virtual QWidget* createWidget(QWidget* parent) = 0;
  // Loads the current settings into the widget.
  virtual void updateContents() = 0;
  // Takes the widget's values into the settings.
  virtual void apply() = 0;
  // Drops the widget's changes.
  virtual void cancel() = 0;
  // Puts the default values into the settings.
  virtual void defaults() = 0;
  virtual PreferencePageInterface* child() = 0;
  virtual PreferencePageInterface* next() = 0;
};

// A page of a page tree; owns its first sub-page and its next sibling.
class PreferenceItem : public QObject, public PreferencePageInterface {
  Q_OBJECT
public:
  PreferenceItem(const QString& title, const QString& tag, const QString& helpTag);
  PreferenceItem(const PreferenceItem&) = delete;
  PreferenceItem& operator=(const PreferenceItem&) = delete;
  ~PreferenceItem() override;
  QString tag() override { return m_tag; }
  QString title() override { return m_title; }
  QString helpTag() override { return m_helpTag; }
  PreferencePageInterface* child() override { return m_child; }
  PreferencePageInterface* next() override { return m_next; }
  // Links a page below or after this one, taking it over; a page already
  // linked there is released, not deleted.
  virtual void setChild(PreferenceItem* child) { m_child = child; }
  virtual void setNext(PreferenceItem* next) { m_next = next; }
  PreferenceItem* childItem() const { return m_child; }
  PreferenceItem* nextItem() const { return m_next; }
  QObject* qObject() { return this; }

private:
  QString m_title;
  QString m_tag;
  QString m_helpTag;
  PreferenceItem* m_child = nullptr;
  PreferenceItem* m_next = nullptr;
};
