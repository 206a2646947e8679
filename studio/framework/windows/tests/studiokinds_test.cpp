// The studio's setting kinds made by the settings loader, the build-steps
// text and editor, and project-relative paths.
#include "windows_fixture.h"

#include "projectfiles/qdstsettingsloader.h"
#include "toolkit/qdpropertystore.h"
#include "windows/qdstbuildtoolbar.h"
#include "windows/qdstmapselector.h"
#include "windows/qdstmisraconf.h"
#include "windows/qdststudiokinds.h"
#include "windows/qdsttagselector.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QDProperty* child(QDPropertyGroup* group, const QString& tag) {
  for (QDProperty* p : group->children()) {
    if (p->tag() == tag) return p;
    if (p->isGroup())
      if (QDProperty* found = child(static_cast<QDPropertyGroup*>(p), tag)) return found;
  }
  return nullptr;
}

}  // namespace

TEST(StudioKinds, TheLoaderMakesTheStudiosKindsByTypeName) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/defs.properties");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(R"(properties {
  property { path = "S"; type = "Group"; name = "S"; }
  property { path = "S/env"; type = "TableMap"; name = "env"; }
  property { path = "S/rules"; type = "Misra"; name = "rules"; mode = "AnyFile"; }
  property { path = "S/out"; type = "PathItem"; name = "out"; mode = "AnyFile"; }
  property { path = "S/incs"; type = "PathBox"; name = "incs"; }
  property { path = "S/left"; type = "TagSelector"; name = "left"; }
  property { path = "S/steps"; type = "BuildOption"; name = "steps"; }
  property { path = "S/tdp"; type = "TargetPackage"; name = "tdp"; }
}
)");
  out.close();
  QStringList errors;
  LineSink log(stderr, &errors);
  QDStSettingsLoader loader;
  std::unique_ptr<QDPropertyMapGroup> root(loader.load(file, {}, {}, &log));
  ASSERT_NE(root, nullptr) << qPrintable(errors.join(u'\n'));
  EXPECT_NE(dynamic_cast<QDPropertyTableMap*>(child(root.get(), "env")), nullptr);
  EXPECT_NE(dynamic_cast<QDStPropertyMisra*>(child(root.get(), "rules")), nullptr);
  EXPECT_NE(dynamic_cast<QDStPropertyProjectPathItem*>(child(root.get(), "out")), nullptr);
  EXPECT_NE(dynamic_cast<QDStPropertyProjectPathBox*>(child(root.get(), "incs")), nullptr);
  EXPECT_NE(dynamic_cast<QDPropertyTagSelector*>(child(root.get(), "left")), nullptr);
  EXPECT_NE(dynamic_cast<QDStPropertyBuildOption*>(child(root.get(), "steps")), nullptr);
  auto* tdp = dynamic_cast<QDStPropertyTargetPackage*>(child(root.get(), "tdp"));
  ASSERT_NE(tdp, nullptr);
  // The choices are the installed packages, whatever the definition lists.
  windowStudio();
  tdp->insertItem(QStringLiteral("x"), QStringLiteral("y"));
  EXPECT_FALSE(tdp->content().contains(QStringLiteral("x")));
  EXPECT_EQ(tdp->content().size(), QDStTargetPackageList::installTargetPackages()->size());

  // The rule file keeps no base path; a project path is below the project when paths are relative.
  SampleProject sample;
  root->setPropertyStore(sample.app->configuration(QStringLiteral("Debug")));
  auto* rules = dynamic_cast<QDPropertyPathItem*>(child(root.get(), "rules"));
  auto* outdir = dynamic_cast<QDPropertyPathItem*>(child(root.get(), "out"));
  const bool relative = QDStData::preferences()->useRelativePath();
  QDStData::preferences()->setUseRelativePath(true);
  EXPECT_TRUE(rules->basePath().isNull());
  EXPECT_EQ(outdir->basePath(), sample.project->directory());
  QDStData::preferences()->setUseRelativePath(false);
  EXPECT_TRUE(outdir->basePath().isNull());
  QDStData::preferences()->setUseRelativePath(relative);
}

TEST(StudioKinds, BuildStepsReadAsWordsAndAreEditedInThePanel) {
  const struct {
    int flags;
    const char* text;
  } cases[] = {
      {0, "No steps+No code insertion"},
      {0x4000, "No steps+No code insertion"},
      {0x3f | 0x1e00 | 0x8000 | 0x100 | 0x10000, "All steps+All code insertion+Metrics+Debug+Code Review"},
      {0x9, "Source Compilation+Link+No code insertion"},
      {0x30 | 0x600, "Execution+Report+Coverage+Trace"},
  };
  for (const auto& c : cases) EXPECT_EQ(QDStPropertyBuildOption::displayValue(c.flags), QString::fromLatin1(c.text));

  SampleProject sample;
  QDPropertyMapGroup group(QStringLiteral("g"));
  auto* steps = new QDStPropertyBuildOption(QStringLiteral("executionFlag"));
  group.addChild(steps);
  group.setPropertyStore(sample.app->configuration(QStringLiteral("Debug")));
  steps->setValue(0x9);
  QDStPropertyBuildOptionWidget widget(steps);
  EXPECT_EQ(widget.lineEdit()->text(), QStringLiteral("Source Compilation+Link+No code insertion"));
  // A string stored under the tag reads as no steps.
  sample.app->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("executionFlag"), QStringLiteral("x"));
  EXPECT_EQ(steps->displayValue(), QStringLiteral("No steps+No code insertion"));
  steps->setValue(0x9);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* panel = dialog->findChild<QDStBuildOptionWidget*>(QString());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->value(), 0x9);
    panel->setValue(0x3f);
    dialog->accept();
  });
  widget.edit();
  EXPECT_EQ(steps->value().toInt(), 0x3f);
  EXPECT_EQ(widget.lineEdit()->text(), QStringLiteral("All steps+No code insertion"));
}
