// Test viewer "Alpha": a static trace with a dynamic one, or a dynamic trace alone.
#include "testviewer.h"

class AlphaViewer : public TestViewerBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "alphaviewer.json")
public:
  Q_INVOKABLE AlphaViewer() : TestViewerBase(QStringLiteral("Alpha"), {QStringLiteral("*.tsf;*.tdf"), QStringLiteral("*.tdf")}) {}
};

#include "alphaviewer.moc"
