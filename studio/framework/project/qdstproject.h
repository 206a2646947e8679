// The project item: the root container of a project's nodes, with its
// directory (where relative paths are resolved and environment files are
// written) and the batch mode of runs without a user.
#pragma once

#include "project/qdstnodecontainer.h"

class QDStProject : public QDStNodeContainer {
  Q_OBJECT
public:
  // A project of that name whose files lie in `directory`.
  QDStProject(const QString& name, const QString& directory, QDStData* parent = nullptr, QDStData* after = nullptr);
  QDStProject(const QDomElement& element, int version, QDStData* parent, QDStData* after);

  QString directory() const override;
  void setDirectory(const QString& directory) { m_directory = directory; }
  QString filename() const { return m_filename.value(); }
  void setFilename(const QString& filename) { m_filename = filename; }
  // The directory joined with the file name.
  QString path() const;
  bool isOpen() const { return m_open; }
  void setOpen(bool open) { m_open = open; }
  quint32 settingsMask() const override { return 0x80000; }
  bool automaticFileInformation() const { return m_automaticFileInformation; }
  void setAutomaticFileInformation(bool on) { m_automaticFileInformation = on; }
  // The project's file item for a path, added when new; null while the
  // project keeps no file items.
  virtual QDStData* addFile(const QString& path);

  // True while the studio runs without a user (a build or execution asked
  // on its command line): no message box is shown, script output is not.
  static bool modeBatch();
  static void setModeBatch(bool on);

protected:
  bool abortBuildOnChildError(QDStNode* child) override;

private:
  QDStAttribute<QString> m_directory;
  QDStAttribute<QString> m_filename;
  bool m_open = false;
  bool m_automaticFileInformation = true;
};
