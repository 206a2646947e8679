// Test viewer "Beta": coverage results with their description.
#include "testviewer.h"

class BetaViewer : public TestViewerBase {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDStPluginBase_iid FILE "betaviewer.json")
public:
  Q_INVOKABLE BetaViewer() : TestViewerBase(QStringLiteral("Beta"), {QStringLiteral("*.fdc;*.tio")}) {}
};

#include "betaviewer.moc"
