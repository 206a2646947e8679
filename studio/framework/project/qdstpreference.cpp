// Pages of the studio's preferences dialog.
#include "project/qdstpreference.h"

PreferencePageInterface::~PreferencePageInterface() = default;

PreferenceItem::PreferenceItem(const QString& title, const QString& tag, const QString& helpTag)
    : m_title(title), m_tag(tag), m_helpTag(helpTag) {}

PreferenceItem::~PreferenceItem() {
  delete m_child;
  delete m_next;
}
