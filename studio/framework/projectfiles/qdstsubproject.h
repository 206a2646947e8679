// A project held by another project as a child node: its own project and
// objects files, referenced from the parent's file; it can be unloaded
// (kept as a closed reference), loaded again and deleted.
#pragma once

#include "project/qdstproject.h"

class QDStSubProject : public QDStProject {
  Q_OBJECT
public:
  // The sub-project of a file (an empty one when the file does not exist).
  QDStSubProject(const QString& fileName, QDStData* parent, QDStData* after);
  // A sub-project read from its `sub_project` element, not loaded yet.
  QDStSubProject(const QDomElement& element, int version, QDStData* parent, QDStData* after);

  bool unloadFlag() const { return m_unload; }
  void write(QTextStream& stream, int indent) override;
  bool saveProject() override;
  QDStConfiguration* inheritConfiguration(const QDStConfiguration* configuration) const override;
  bool acceptDrop(QDStData* item) const override;
  QMenu* addChildPopupMenu(QWidget* parent) override;
  void buildNode() override;
  void executeNode() override;
  // The path written in the parent's file: relative to the parent's project.
  QString referencePath() const;

public slots:
  void load();
  void unload();
  void save() override;
  void doubleClickAction() override;
  void del() override;

private:
  void init(const QDomElement& element, int version);
  bool m_unload = true;
};
