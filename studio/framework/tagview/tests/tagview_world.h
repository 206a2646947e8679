// A project of generated source files and function tags, and the page
// entries of its components with metric cells: what the tests, the
// screenshot programs and the benchmark of the graphical tags share.
#pragma once

#include "project/qdstproject.h"
#include "projectfiles/qdstatag.h"
#include "projectfiles/qdstfile.h"
#include "windows/qdsttagselector.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

class TagWorld {
public:
  // `files` C files of `units` functions each; a function's metrics follow its index.
  TagWorld(int files, int units) {
    project = std::make_unique<QDStProject>(QStringLiteral("P"), dir.path());
    project->createObjectView();
    for (int f = 0; f < files; ++f) {
      auto* file = static_cast<QDStFile*>(project->addFile(dir.path() + QStringLiteral("/src/module%1.c").arg(f)));
      fileTags.append(file);
      for (int u = 0; u < units; ++u) {
        auto* fn = new QDStAFunctionTag(QStringLiteral("f%1_%2").arg(f).arg(u), file->fileKey(), 10 * u + 1, file,
                                        file->last());
        fn->setQualifier(QDStATag::QualBody);
        unitTags.append(fn);
      }
    }
  }
  // A metric cell as the metrics query writes it: right-aligned in 10 characters.
  static QString cell(int value) { return QString::number(value).rightJustified(10, u' '); }
  // Fills the unit view: one entry per function, V(g), statements and nesting from its index.
  QList<QDStCheckTestedTagItem*> fillUnits(QTreeWidget* view, int spread = 97) {
    QList<QDStCheckTestedTagItem*> items;
    const bool sorting = view->isSortingEnabled();
    view->setSortingEnabled(false);
    for (int i = 0; i < unitTags.size(); ++i) {
      auto* item = new QDStCheckTestedTagItem(view, unitTags.at(i), i % 3 == 0);
      item->setText(1, QStringLiteral("module%1.c").arg(i % fileTags.size()));
      item->setText(2, cell(1 + (i * 7) % spread));
      item->setText(3, cell(2 + (i * 13) % (spread * 3)));
      item->setText(4, cell(i % 5));
      items.append(item);
    }
    view->setSortingEnabled(sorting);
    return items;
  }

  QTemporaryDir dir;
  std::unique_ptr<QDStProject> project;
  QList<QDStFile*> fileTags;
  QList<QDStTestedTag*> unitTags;
};
