// The file reference of a source file inside a test or application node:
// the code under test, instrumented by the build (reference mode), or a
// file the test needs, compiled as it is (integrated mode). Built by the
// port's "Source.pl"; may hold user commands.
#pragma once

#include "project/nodes/qdstnodefileref.h"

class QDStNodeSource : public QDStNodeFileRef {
  Q_OBJECT
public:
  enum Mode { Reference = 0, Integrated = 1 };

  // A source in reference mode.
  QDStNodeSource(QDStData* file, QDStData* parent, QDStData* after);
  // A source read from its `source` element.
  QDStNodeSource(const QDomElement& element, int version, QDStData* parent, QDStData* after);
  QDStNodeSource(QDRes* group, QDStData* parent, QDStData* after);

  int mode() const { return m_mode.value(); }
  // Stores the mode; 0 and 1 also set the icon.
  void setMode(int mode);
  bool integratedSource() const { return mode() == Integrated; }

  QDPropertyGroup* propertyGroup() override;
  void write(QTextStream& stream, int indent) override;
  quint32 settingsMask() const override { return 0x4000; }
  void generateEnv(QTextStream& stream) override;

public slots:
  void propertyModified(QDProperty* property) override;

protected:
  void init(const QDomElement& element, int version);
  void init(QDRes* group);

private:
  QDStAttribute<int> m_mode;
};
