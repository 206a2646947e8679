// A node standing for another node of the same project (a library used by
// an application or a test): it builds nothing and answers the output-file
// questions for the node it refers to.
#pragma once

#include "project/qdstnode.h"

#include <QPointer>

class QDStNodeLink : public QDStNode {
  Q_OBJECT
  Q_PROPERTY(uint linkedQuid READ linkedQuid)
public:
  // A link to `node`, named "Link to " and the node's name.
  QDStNodeLink(QDStNode* node, QDStData* parent, QDStData* after);
  QDStNodeLink(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeLink(QDRes* group, QDStData* parent, QDStData* after);

  uint linkedQuid() const { return m_linkedQuid; }
  QString linkedClassName() const { return m_className; }
  // The linked node, found again by quid and class in the project; null when gone.
  QDStNode* linkedNode();

  bool acceptDrop(QDStData*) const override { return false; }
  QStringList vcsItems() override { return QStringList(); }
  void write(QTextStream& stream, int indent) override;
  void outFileNames(const QString& kind, QStringList& files) override;
  QString outFileName(const QString& kind) override;
  bool outFileNameContains(const QString& kind) override;
  void listOutFileNames(QStringList& files) override;
  void outFileNameForViewer(const QString& feature, QStringList& files, QUnknownInterface** viewer) override;
  // The linked node's table while the link is excluded, else the link's own (empty) one.
  const QMap<QString, QStringList>& outFileNameMap() const override;
  quint32 settingsMask() const override { return 0x800000; }
  bool mustRebuilt() override { return true; }

public slots:
  void paste() override;

private:
  void init(const QDomElement& element);

  uint m_linkedQuid = 0;
  QString m_className;
  QPointer<QDStNode> m_linkedNode;
};
