// The context menus of projects, sub-projects, folders, file items and
// tags, registered with the model's user interface by class.
#pragma once

class QDStData;
class QMenu;
class QWidget;

namespace QDStProjectMenus {
QMenu* projectPopup(QDStData* item, QWidget* parent);
// The node kinds of the container, then the project entries.
QMenu* projectAddChild(QDStData* item, QWidget* parent);
QMenu* subProjectPopup(QDStData* item, QWidget* parent);
void subProjectActions(QDStData* item, QMenu* menu);
QMenu* folderPopup(QDStData* item, QWidget* parent);
QMenu* filePopup(QDStData* item, QWidget* parent);
QMenu* tagPopup(QDStData* item, QWidget* parent);
}  // namespace QDStProjectMenus
