// The editor's preferences, their stored form and their two pages.
#include "qdsteditorpref.h"

#include "qdsteditormanager.h"

#include "toolkit/qdinstall.h"
#include "toolkit/qdstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QList<QDstSyntaxAttribute*> managerDefaults() {
  return copyAttributes(QDstEditorManager::instance()->defaultAttributes());
}

QColor colourAt(QDRes* group, const char* path, const QColor& fallback) {
  QDRes* r = group->search(path);
  if (!r || r->type() != QDRes::RGB) return fallback;
  QDResRGB* rgb = r->toResRGB();
  return QColor(rgb->R(), rgb->G(), rgb->B());
}

QDResRGB* colourEntry(const char* tag, const QColor& c) { return new QDResRGB(tag, c.red(), c.green(), c.blue()); }

// Shown form of a font family "foundry-family": "Family [foundry]".
QString shownFamily(const QString& family) {
  QString shown = family;
  int hyphen = int(family.indexOf(QLatin1Char('-')));
  if (hyphen >= 0) shown = family.mid(hyphen + 1) + QLatin1String(" [") + family.left(hyphen) + QLatin1Char(']');
  if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
  return shown;
}

}  // namespace

QList<QDstSyntaxAttribute*> copyAttributes(const QList<QDstSyntaxAttribute*>& table) {
  QList<QDstSyntaxAttribute*> copy;
  for (const QDstSyntaxAttribute* a : table) copy.append(new QDstSyntaxAttribute(*a));
  return copy;
}

// ---------------------------------------------------------------- values

QDstEditorPref::QDstEditorPref()
    : m_general(new PrefGeneral(this)), m_attributes(new PrefAttribut(this)) {
  m_general->setChild(m_attributes);
  setDefaults();
  m_attributes->defaults();
}

QDstEditorPref::~QDstEditorPref() { delete m_general; }

void QDstEditorPref::setDefaults() {
  QDFontUtil font;
  m_fontFamily = font.family();
  m_fontSize = font.size();
  m_tabSize = 4;
  QPalette palette = QApplication::palette();
  m_background = palette.color(QPalette::Active, QPalette::Base);
  m_selected = palette.color(QPalette::Active, QPalette::Highlight);
  m_information = Qt::yellow;
  m_error = Qt::red;
  m_autodetect = false;
}

const QList<QDstSyntaxAttribute*>& QDstEditorPref::attributes() const { return m_attributes->storedTable; }

void QDstEditorPref::fromResources(QDRes* editor) {
  QDRes* general = editor ? editor->search("EDITOR.General") : nullptr;
  if (!general || general->type() != QDRes::Group) return;
  QDFontUtil font;
  QPalette palette = QApplication::palette();
  QDRes* r = general->search("General.fontFamily");
  m_fontFamily = r && r->type() == QDRes::String ? QString::fromUtf8(r->toResString()->value().toLatin1()) : font.family();
  r = general->search("General.fontSize");
  m_fontSize = r && r->type() == QDRes::Int ? r->toResInt()->value() : font.size();
  r = general->search("General.tabSize");
  m_tabSize = r && r->type() == QDRes::Int ? r->toResInt()->value() : 4;
  m_background = colourAt(general, "General.backgroundColor", palette.color(QPalette::Active, QPalette::Base));
  m_selected = colourAt(general, "General.selectedColor", palette.color(QPalette::Active, QPalette::Highlight));
  m_information = colourAt(general, "General.informationColor", Qt::yellow);
  m_error = colourAt(general, "General.errorColor", Qt::red);
  r = general->search("General.autodetectChar");
  m_autodetect = r && r->type() == QDRes::Boolean ? r->toResBoolean()->value() : false;
  QList<QDstSyntaxAttribute*>* table = nullptr;
  QDRes* colours = general->next() ? editor->search("EDITOR.ColorAttr") : nullptr;
  if (colours && colours->type() == QDRes::Group && colours->toResGroup()->child()) {
    QDRes* first = colours->toResGroup()->child();
    if (first->type() == QDRes::Group && first->isTag("DEFAULT_ATTRIBUTS")) table = QDstMultiSyntax::readAttribut(first);
  }
  qDeleteAll(m_attributes->storedTable);
  m_attributes->storedTable = table ? *table : managerDefaults();
  delete table;
}

QDRes* QDstEditorPref::toResources(const QByteArray&) {
  auto* family = new QDResString("fontFamily", QString::fromLatin1(m_fontFamily.toUtf8()));
  QDRes* tail = family;
  auto add = [&](QDRes* r) {
    tail->setNext(r);
    tail = r;
  };
  add(new QDResInt("fontSize", m_fontSize));
  add(new QDResInt("tabSize", m_tabSize));
  add(colourEntry("backgroundColor", m_background));
  add(colourEntry("selectedColor", m_selected));
  add(colourEntry("informationColor", m_information));
  add(colourEntry("errorColor", m_error));
  add(new QDResBoolean("autodetectChar", m_autodetect));
  auto* general = new QDResGroup("General", family);
  general->setNext(new QDResGroup("ColorAttr", QDstMultiSyntax::writeAttribut(m_attributes->storedTable)));
  return new QDResGroup("EDITOR", general);
}

// ---------------------------------------------------------------- "Editor" page

PrefGeneral::PrefGeneral(QDstEditorPref* owner)
    : PreferenceItem(QDstEditorPref::tr("Editor"), QStringLiteral("EDITOR_GEN"), QStringLiteral("pref-editor")),
      m_owner(owner) {}

QWidget* PrefGeneral::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  auto* fontBox = new QGroupBox(tr("Font"), page);
  auto* fontRow = new QHBoxLayout(fontBox);
  m_family = new QComboBox(fontBox);
  m_size = new QDSpinBox(fontBox);
  m_size->setMinimumWidth(100);
  fontRow->addWidget(m_family, 1);
  fontRow->addWidget(new QLabel(tr("Font size:"), fontBox));
  fontRow->addWidget(m_size);
  auto* options = new QGroupBox(tr("Options"), page);
  auto* optionRow = new QHBoxLayout(options);
  m_detect = new QCheckBox(tr("Autodetect parenthesis and bracket mismatch"), options);
  m_tab = new QSpinBox(options);
  m_tab->setRange(1, 32);
  optionRow->addWidget(m_detect, 1);
  optionRow->addWidget(new QLabel(tr("Tabulation length"), options));
  optionRow->addWidget(m_tab);
  m_preview = new QLineEdit(tr("-- This is an example --"), page);
  m_preview->setReadOnly(true);
  auto* colours = new QGroupBox(tr("Global Colors"), page);
  auto* grid = new QGridLayout(colours);
  auto colourButton = [&](const QString& label, int row) {
    auto* b = new QDColorButton(colours);
    grid->addWidget(new QLabel(label, colours), row, 0);
    grid->addWidget(b, row, 1);
    return b;
  };
  m_background = colourButton(tr("Background color"), 0);
  m_selected = colourButton(tr("Selected color"), 1);
  m_information = colourButton(tr("Information color"), 2);
  m_error = colourButton(tr("Error color"), 3);
  auto* radios = new QHBoxLayout;
  radios->addWidget(new QLabel(tr("Preview:"), colours));
  m_normal = new QRadioButton(tr("Normal"), colours);
  m_info = new QRadioButton(tr("Information"), colours);
  m_err = new QRadioButton(tr("Error"), colours);
  radios->addWidget(m_normal);
  radios->addWidget(m_info);
  radios->addWidget(m_err);
  grid->addLayout(radios, 4, 0, 1, 2);
  layout->addWidget(fontBox);
  layout->addWidget(options);
  layout->addWidget(m_preview);
  layout->addWidget(colours);
  layout->addStretch();
  connect(m_background, &QDColorButton::colorChanged, this, &PrefGeneral::setBackground);
  connect(m_selected, &QDColorButton::colorChanged, this, &PrefGeneral::setSelected);
  connect(m_information, &QDColorButton::colorChanged, this, &PrefGeneral::setInformation);
  connect(m_error, &QDColorButton::colorChanged, this, &PrefGeneral::setError);
  connect(m_normal, &QRadioButton::toggled, this, &PrefGeneral::radNor);
  connect(m_info, &QRadioButton::toggled, this, &PrefGeneral::radInf);
  connect(m_err, &QRadioButton::toggled, this, &PrefGeneral::radErr);
  connect(m_family, &QComboBox::currentIndexChanged, this, &PrefGeneral::fontChanged);
  connect(m_size, &QSpinBox::valueChanged, this, [this](int) { fontSizeChanged(m_size->value()); });
  return page;
}

void PrefGeneral::updateContents() {
  if (!m_family) return;
  m_size->initVal(m_owner->fontSize());
  m_families = QFontDatabase::families();
  if (!m_families.contains(m_owner->fontFamily())) m_families.prepend(m_owner->fontFamily());
  m_family->blockSignals(true);
  m_family->clear();
  for (const QString& f : std::as_const(m_families)) m_family->addItem(shownFamily(f));
  m_family->setCurrentIndex(int(m_families.indexOf(m_owner->fontFamily())));
  m_family->blockSignals(false);
  m_background->setColor(m_owner->backgroundColor(), true);
  m_selected->setColor(m_owner->selectedColor(), true);
  m_information->setColor(m_owner->informationColor(), true);
  m_error->setColor(m_owner->errorColor(), true);
  m_detect->setChecked(m_owner->autodetectChar());
  m_tab->setValue(m_owner->tabSize());
  m_normal->setChecked(true);
  preview();
}

void PrefGeneral::apply() {
  if (!m_family) return;
  if (m_family->currentIndex() >= 0) m_owner->setFontFamily(m_families.value(m_family->currentIndex()));
  m_owner->setFontSize(m_size->value());
  m_owner->setTabSize(m_tab->value());
  m_owner->setBackgroundColor(m_background->color());
  m_owner->setSelectedColor(m_selected->color());
  m_owner->setInformationColor(m_information->color());
  m_owner->setErrorColor(m_error->color());
  m_owner->setAutodetectChar(m_detect->isChecked());
}

void PrefGeneral::defaults() { m_owner->setDefaults(); }

void PrefGeneral::preview() {
  if (!m_preview) return;
  QPalette p = m_preview->palette();
  QColor base = m_info && m_info->isChecked() ? m_information->color()
                : m_err && m_err->isChecked() ? m_error->color()
                                              : m_background->color();
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::Highlight, m_selected->color());
  m_preview->setPalette(p);
  if (m_family->currentIndex() >= 0)
    m_preview->setFont(QFont(m_families.value(m_family->currentIndex()), m_size->value()));
}

void PrefGeneral::setBackground(QDColorButton*) { preview(); }
void PrefGeneral::setSelected(QDColorButton*) { preview(); }
void PrefGeneral::setInformation(QDColorButton*) { preview(); }
void PrefGeneral::setError(QDColorButton*) { preview(); }
void PrefGeneral::radNor(bool) { preview(); }
void PrefGeneral::radInf(bool) { preview(); }
void PrefGeneral::radErr(bool) { preview(); }
void PrefGeneral::fontChanged(int) { preview(); }
void PrefGeneral::fontSizeChanged(int) { preview(); }

// ---------------------------------------------------------------- "Syntax Colors" page

PrefAttribut::PrefAttribut(QDstEditorPref* owner)
    : PreferenceItem(QDstEditorPref::tr("Syntax Colors"), QStringLiteral("SYNTAX"), QStringLiteral("pref-editor")),
      m_owner(owner) {}

PrefAttribut::~PrefAttribut() {
  qDeleteAll(defaultTable);
  qDeleteAll(storedTable);
  qDeleteAll(workingTable);
}

QWidget* PrefAttribut::createWidget(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(tr("Elements"), page), 0, 0);
  m_list = new QListWidget(page);
  grid->addWidget(m_list, 1, 0, 3, 1);
  auto* defaultButton = new QPushButton(tr("Default"), page);
  grid->addWidget(defaultButton, 4, 0);
  auto* colours = new QGroupBox(tr("Text Color"), page);
  auto* colourGrid = new QGridLayout(colours);
  m_normalButton = new QDColorButton(colours);
  m_selectedButton = new QDColorButton(colours);
  colourGrid->addWidget(new QLabel(tr("Normal:"), colours), 0, 0);
  colourGrid->addWidget(m_normalButton, 0, 1);
  colourGrid->addWidget(new QLabel(tr("Selected:"), colours), 1, 0);
  colourGrid->addWidget(m_selectedButton, 1, 1);
  grid->addWidget(colours, 1, 1);
  auto* styles = new QGroupBox(tr("Text Attributes"), page);
  auto* styleGrid = new QGridLayout(styles);
  m_bold = new QCheckBox(tr("Bold"), styles);
  m_italic = new QCheckBox(tr("Italic"), styles);
  m_underline = new QCheckBox(tr("Underline"), styles);
  m_strike = new QCheckBox(tr("Strike out"), styles);
  styleGrid->addWidget(m_bold, 0, 0);
  styleGrid->addWidget(m_italic, 0, 1);
  styleGrid->addWidget(m_underline, 1, 0);
  styleGrid->addWidget(m_strike, 1, 1);
  grid->addWidget(styles, 2, 1);
  m_preview = new QLineEdit(tr("-- This is an example --"), page);
  m_preview->setReadOnly(true);
  grid->addWidget(m_preview, 3, 1);
  connect(m_list, &QListWidget::currentRowChanged, this, &PrefAttribut::setFrame);
  connect(defaultButton, &QPushButton::clicked, this, &PrefAttribut::setDefaultFrame);
  connect(m_normalButton, &QDColorButton::colorChanged, this, &PrefAttribut::setNormal);
  connect(m_selectedButton, &QDColorButton::colorChanged, this, &PrefAttribut::setSelected);
  connect(m_bold, &QCheckBox::toggled, this, &PrefAttribut::setBold);
  connect(m_italic, &QCheckBox::toggled, this, &PrefAttribut::setItalic);
  connect(m_underline, &QCheckBox::toggled, this, &PrefAttribut::setUnderline);
  connect(m_strike, &QCheckBox::toggled, this, &PrefAttribut::setStrikeout);
  return page;
}

void PrefAttribut::updateContents() {
  qDeleteAll(workingTable);
  workingTable = copyAttributes(storedTable);
  if (!m_list) return;
  QStringList names;
  for (const QDstSyntaxAttribute* a : std::as_const(workingTable)) names.append(a->name);
  names.sort();
  m_list->blockSignals(true);
  m_list->clear();
  m_list->addItems(names);
  m_list->blockSignals(false);
  if (!names.isEmpty()) m_list->setCurrentRow(0);
}

QDstSyntaxAttribute* PrefAttribut::selectedAttribute() const {
  if (!m_list || !m_list->currentItem()) return nullptr;
  const QString name = m_list->currentItem()->text();
  for (QDstSyntaxAttribute* a : workingTable)
    if (a->name == name) return a;
  return nullptr;
}

void PrefAttribut::setFrame(int) {
  QDstSyntaxAttribute* a = selectedAttribute();
  if (!a) return;
  const QSignalBlocker b1(m_bold), b2(m_italic), b3(m_underline), b4(m_strike);
  m_normalButton->setColor(a->dftcolor, true);
  m_selectedButton->setColor(a->sldcolor, true);
  m_bold->setChecked(a->bold());
  m_italic->setChecked(a->italic());
  m_underline->setChecked(a->underline());
  m_strike->setChecked(a->strikeout());
  preview();
}

void PrefAttribut::preview() {
  QDstSyntaxAttribute* a = selectedAttribute();
  if (!a || !m_preview) return;
  QPalette p = m_preview->palette();
  p.setColor(QPalette::Text, a->dftcolor);
  p.setColor(QPalette::HighlightedText, a->sldcolor);
  m_preview->setPalette(p);
  QFont f = m_preview->font();
  f.setWeight(a->bold() ? QFont::Bold : QFont::Normal);
  f.setItalic(a->italic());
  f.setUnderline(a->underline());
  f.setStrikeOut(a->strikeout());
  m_preview->setFont(f);
}

void PrefAttribut::setBold(bool on) {
  if (QDstSyntaxAttribute* a = selectedAttribute()) a->setBold(on), preview();
}
void PrefAttribut::setItalic(bool on) {
  if (QDstSyntaxAttribute* a = selectedAttribute()) a->setItalic(on), preview();
}
void PrefAttribut::setUnderline(bool on) {
  if (QDstSyntaxAttribute* a = selectedAttribute()) a->setUnderline(on), preview();
}
void PrefAttribut::setStrikeout(bool on) {
  if (QDstSyntaxAttribute* a = selectedAttribute()) a->setStrikeout(on), preview();
}
void PrefAttribut::setNormal(QDColorButton* button) {
  if (QDstSyntaxAttribute* a = selectedAttribute()) a->dftcolor = button->color(), preview();
}
void PrefAttribut::setSelected(QDColorButton* button) {
  if (QDstSyntaxAttribute* a = selectedAttribute()) a->sldcolor = button->color(), preview();
}
void PrefAttribut::setBackground(QDColorButton* button) {
  QPalette p = m_preview->palette();
  p.setColor(QPalette::Base, button->color());
  m_preview->setPalette(p);
}
void PrefAttribut::setSelectedBack(QDColorButton* button) {
  QPalette p = m_preview->palette();
  p.setColor(QPalette::Highlight, button->color());
  m_preview->setPalette(p);
}

void PrefAttribut::setDefaultFrame() {
  QDstSyntaxAttribute* a = selectedAttribute();
  if (!a) return;
  for (const QDstSyntaxAttribute* d : std::as_const(defaultTable)) {
    if (d->name != a->name) continue;
    a->dftcolor = d->dftcolor;
    a->sldcolor = d->sldcolor;
    a->style = d->style;
  }
  setFrame(m_list->currentRow());
}

void PrefAttribut::apply() {
  qDeleteAll(storedTable);
  storedTable = copyAttributes(workingTable);
}

void PrefAttribut::defaults() {
  qDeleteAll(defaultTable);
  qDeleteAll(storedTable);
  defaultTable = managerDefaults();
  storedTable = managerDefaults();
}
