// The plain container node that gathers nodes under one name, so that they
// are built, executed, cleaned and reported together.
#pragma once

#include "project/qdstnodecontainer.h"

class QDStNodeGroup : public QDStNodeContainer {
  Q_OBJECT
public:
  QDStNodeGroup(const QString& name, QDStData* parent, QDStData* after);
  QDStNodeGroup(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeGroup(QDRes* group, QDStData* parent, QDStData* after);
  QStringList disableViewerList() const override;

protected:
  // Only a stopped child stops a group: a failed one is recorded and the
  // next child is built.
  bool abortBuildOnChildError(QDStNode* child) override;
};
