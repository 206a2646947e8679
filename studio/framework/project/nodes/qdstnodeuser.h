// The node of an external command chosen by the user: its command line is
// a setting of the configuration, written in the macro language, split as a
// shell splits words and started without a shell in the node's directory,
// on every build and every execution of the node.
#pragma once

#include "project/qdstnode.h"

class QDStNodeUser : public QDStNode {
  Q_OBJECT
public:
  QDStNodeUser(const QString& name, QDStData* parent, QDStData* after);
  // A user-command node read from its `user` element.
  QDStNodeUser(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeUser(QDRes* group, QDStData* parent, QDStData* after);

  // The arguments of the command: the setting "userCommandLine" split into
  // words (quotes and backslashes group as in a shell and are removed), the
  // macros of each word expanded for this node, and a word that is one
  // file-list macro alone ($$OBJECTS, $$FDC, $$TSF, $$VCSITEMS,
  // $$CPPINCLUDES) made one argument per file. Empty without a configuration
  // or command; `error` receives why a command line cannot be split.
  QStringList commandLine(QString* error = nullptr);

  bool catchStdout() const { return m_catchStdout.value(); }
  void setCatchStdout(bool on) { m_catchStdout = on; }
  bool catchStderr() const { return m_catchStderr.value(); }
  void setCatchStderr(bool on) { m_catchStderr = on; }

  QDPropertyGroup* propertyGroup() override;
  // Only further user commands.
  bool acceptDrop(QDStData* item) const override;
  QStringList vcsItems() override { return QStringList(); }
  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x2000; }
  // Never out of date: the command runs whenever its step is reached (and
  // when the node itself is built).
  bool mustRebuilt() override { return m_buildAsked; }

public slots:
  void build() override;
  void doubleClickAction() override {}
  // The end of the command.
  void nodeUserTerminated(bool normalExit, int status);

protected:
  void init(const QDomElement& element, int version);
  void buildAfterChildren() override { executeAfterChildren(); }
  void executeAfterChildren() override;

private:
  QDStAttribute<bool> m_catchStdout;
  QDStAttribute<bool> m_catchStderr;
  bool m_buildAsked = false;
};
