// The generation settings edited on copies of the start components, as a
// property tree for the settings editor, and written back on commit.
#include "start/qdststartconfiguration.h"

#include "project/qdstconfiguration.h"
#include "project/qdsttrace.h"
#include "project/nodes/qdstnodetest.h"
#include "projectfiles/qdstfile.h"
#include "toolkit/qdproperty.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QString tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("QDStStartConfiguration", text, comment);
}
QString helpText(const char* text) { return QCoreApplication::translate("Script Generation Settings Labels", text); }

template <typename P>
P* made(P* property, const QString& label, quint32 flags, const char* help) {
  property->setName(label);
  property->setFilterFlag(flags);
  property->setWhatThis(helpText(help));
  return property;
}

QDPropertyGroup* newGroup(const QString& label) {
  auto* group = new QDPropertyGroup(label);
  group->setName(label);
  return group;
}

constexpr quint32 General = 0x10ffffff;
constexpr quint32 Unit = 0x10000400;
constexpr quint32 Object = 0x10000800;
constexpr quint32 Java = 0x10400000;

}  // namespace

// The root group tells its configuration when the caller deletes it, so that
// the configuration never touches its properties afterwards.
class QDStStartPropertyGroup : public QDPropertyGroup {
public:
  QDStStartPropertyGroup(const QString& tag, QDStStartConfiguration* owner, std::shared_ptr<void> copies)
      : QDPropertyGroup(tag), m_owner(owner), m_copies(std::move(copies)) {}
  ~QDStStartPropertyGroup() override {
    if (m_owner) m_owner->groupDeleted(this);
  }

private:
  QPointer<QDStStartConfiguration> m_owner;
  std::shared_ptr<void> m_copies;
};

// --- QDStStartGeneralData ---

QDStStartGeneralData& QDStStartGeneralData::operator=(const QDStStartGeneralData& other) {
  testName = other.testName;
  testMode = other.testMode;
  nodeCreationMode = other.nodeCreationMode;
  return *this;
}

// --- QDStStartConfiguration ---

QDStStartConfiguration::QDStStartConfiguration(const QDStStartComponentTestingList& components,
                                               QDStStartGeneralData* general)
    : QDStData(QString(), QString(), nullptr, nullptr) {
  init(general);
  init(components);
}

QDStStartConfiguration::QDStStartConfiguration(QDStStartComponentTesting* component, QDStStartGeneralData* general)
    : QDStStartConfiguration(QDStStartComponentTestingList{component}, general) {}

QDStStartConfiguration::~QDStStartConfiguration() {
  // Each deletion takes its record out through groupDeleted.
  while (!m_groups.isEmpty()) delete m_groups.first().group;
}

void QDStStartConfiguration::init(QDStStartGeneralData* general) {
  m_editedGeneralData = general;
  m_targetGeneralData = general;
}

void QDStStartConfiguration::init(const QDStStartComponentTestingList& components) {
  qCWarning(lcModelTrace, "QDStStartConfiguration::init() called");
  m_componentsByName.clear();
  m_startList.clear();
  m_copies = std::make_shared<Copies>();
  for (QDStStartComponentTesting* c : components) {
    if (!c) continue;
    m_componentsByName[c->name()] = c;
    std::unique_ptr<QDStStartComponentTesting> copy;
    const char* kind = c->metaObject()->className();
    if (qstrcmp(kind, "QDStStartObjectTesting") == 0)
      copy = std::make_unique<QDStStartObjectTesting>(c->testedTag(), c->node());
    else if (qstrcmp(kind, "QDStStartUnitTesting") == 0)
      copy = std::make_unique<QDStStartUnitTesting>(c->testedTag(), c->node());
    else if (qstrcmp(kind, "QDStStartJavaTesting") == 0)
      copy = std::make_unique<QDStStartJavaTesting>(c->testedTag(), c->node());
    if (!copy) {
      qCWarning(lcModelTrace, "QDStStartConfiguration::init() %s is not a child of QDStStartComponentTesting",
                qPrintable(c->name()));
      continue;
    }
    *copy = *c;
    m_startList.append(copy.get());
    m_copies->push_back(std::move(copy));
  }
}

QDPropertyGroup* QDStStartConfiguration::propertyGroup() {
  auto* root = new QDStStartPropertyGroup(QStringLiteral("gensettings"), this, m_copies);
  root->setName(tr("Generation Settings", "Property Group Name"));
  // Each call builds a whole new tree: the pointers of an earlier one are
  // replaced, and that tree stays the caller's to delete.
  m_lastGroup = root;
  m_testNameProperty = m_testModeProperty = m_creationModeProperty = nullptr;
  GroupRecord record{root, {}};
  if (!m_editedGeneralData) {
    m_groups.append(record);
    return root;
  }

  QDPropertyGroup* general = newGroup(tr("General", "Property Group Name"));
  root->addChild(general);
  QDStStartGeneralData* g = m_editedGeneralData;
  auto* name = made(new QDPropertyAttrLineEdit(tr("Test Name", "Test Name"), &g->testName), tr("Test Name", "Test Name"),
                    General, "Enter a name for the test node that will be created in the Project Browser.");
  auto* mode = made(new QDPropertyAttrComboInt(tr("Test Mode", "Test Mode Choice"), &g->testMode),
                    tr("Test Mode", "Test Mode Choice"), General,
                    "This is the test mode. The Typical/Expert mode disables/enables the Test Boundaries.");
  mode->insertItem(tr("Typical Mode"), 0);
  mode->insertItem(tr("Expert Mode"), 1);
  auto* creation = made(new QDPropertyAttrComboInt(tr("Node Creation Mode", "Node Creation Mode"), &g->nodeCreationMode),
                        tr("Node Creation Mode", "Node Creation Mode"), General,
                        "The Single Mode creates a single test node for all selected components. The Multiple Mode "
                        "creates a separate test node for each selected component.");
  creation->insertItem(tr("Single Mode"), 0);
  creation->insertItem(tr("Multiple Mode"), 1);
  general->addChild(name);
  general->addChild(mode);
  general->addChild(creation);
  m_testNameProperty = name;
  m_testModeProperty = mode;
  m_creationModeProperty = creation;

  using F = QDStFile;
  const QString allC = F::fileTypeFilter(F::CAndHeaderFilesType).value(0);
  const QString allAda = F::fileTypeFilter(F::AdaFileType).value(0);
  const QString allFiles = F::fileTypeFilter(F::UnknownFileType).value(0);
  QStringList cAda{allC, allAda, allFiles};
  const QStringList cpp{F::fileTypeFilter(F::CppAndHeaderFilesType).value(0), allFiles};
  const QStringList java{F::fileTypeFilter(F::JavaFileType).value(0), allFiles};

  QDPropertyGroup* components = newGroup(tr("Components Under Test", "Property Group Name"));
  root->addChild(components);
  for (QDStStartComponentTesting* c : std::as_const(m_startList)) {
    if (c->node()) {
      if (QDStConfiguration* conf = c->node()->currentConfiguration())
        cAda.removeAll(conf->languageType() == F::LanguageAda ? allC : allAda);
    }
    const QString groupName = m_startList.size() == 1 ? tr("<Test Name Value>", "Test Name") : c->name();
    QDPropertyGroup* group = newGroup(groupName);
    components->addChild(group);
    if (c->node()) {
      group->setOpenedPix(c->node()->icon());
      group->setClosedPix(c->node()->icon());
    }
    auto pathItem = [&](QDStAttribute<QString>* a, const char* label, const char* comment, quint32 flags,
                        const QStringList& filters, const char* help) {
      auto* p = made(new QDPropertyAttrPathItem(tr(label, comment), a), tr(label, comment), flags, help);
      p->setMode(QDFileMode::ExistingFile);
      p->setFilters(filters);
      return p;
    };
    auto pathBox = [&](QDStAttribute<QStringList>* a, const char* label, const char* comment, quint32 flags,
                       const QStringList& filters, const char* help) {
      auto* p = made(new QDPropertyAttrPathBox(tr(label, comment), a), tr(label, comment), flags, help);
      p->setMode(QDFileMode::ExistingFile);
      p->setFilters(filters);
      return p;
    };
    auto line = [&](QDStAttribute<QString>* a, const char* label, const char* comment, quint32 flags, const char* help) {
      return made(new QDPropertyAttrLineEdit(tr(label, comment), a), tr(label, comment), flags, help);
    };
    auto yesNo = [&](QDStAttribute<bool>* a, const char* label, const char* comment, quint32 flags, const char* help) {
      return made(new QDPropertyAttrYesNo(tr(label, comment), a), tr(label, comment), flags, help);
    };
    const char* ut = "Unit Testing Setting Item Text";
    const char* ot = "Object Testing Setting Item Text";
    const char* jt = "Java Testing Setting Item Text";
    group->addChild(pathItem(&c->testedFile, "Tested file", ut, Unit, cAda,
                             "This is the path and filename of the source file to be tested."));
    group->addChild(line(&c->scriptFile, "Test script path and file name", ut, Unit,
                         "This is the name of the generated test script."));
    group->addChild(yesNo(&c->insertSource, "Test static/private data or functions", ut, Unit,
                          "With this option the source file under test is included into the test script with an "
                          "#include directive."));
    group->addChild(line(&c->unitOptions, "Additional options", ut, Unit, "Enter any additional command line options."));
    group->addChild(pathBox(&c->testedFiles, "Tested files", ot, Object, cpp,
                            "This is the list of files containing classes to be tested."));
    group->addChild(yesNo(&c->generateOtd, "Test driver script", ot, Object, "This option activates .otd script generation."));
    group->addChild(yesNo(&c->generateOtc, "Contract-Check script", ot, Object,
                          "This option activates .otc script generation."));
    group->addChild(line(&c->otdName, "Test script path and file name", ot, Object,
                         "Specifies the path and filename of the generated .otd script."));
    group->addChild(line(&c->testClassPrefix, "Test class prefix", ot, Object, "Specifies the prefix of the test class names."));
    group->addChild(line(&c->otcName, "Contract-Check script path and file name", ot, Object,
                         "Specifies the path and filename of the generated .otc script."));
    group->addChild(line(&c->objectOptions, "Additional options", ot, Object, "Enter any additional command line options."));
    group->addChild(yesNo(&c->ignoreLineDirectives, "Ignore #line directive", ot, Object,
                          "Usually the generator parses <i>#line</i> directives, so that you can use your own "
                          "preprocessor instead of the built-in preprocessor."));
    group->addChild(yesNo(&c->testStructs, "Test union and struct as if they were a class", ot, Object,
                          "Specifies whether structs and unions should be tested as classes."));
    group->addChild(yesNo(&c->testEachInstance, "Test each template instance", ot, Object,
                          "By default, a template class is tested as a generic template class. Use this option if you "
                          "want to generate a specific test for each found instance of a template class."));
    auto* include = made(new QDPropertyAttrComboInt(tr("Path for included header files", ot), &c->includeMode),
                         tr("Path for included header files", ot), Object,
                         "This option specifies how <i>#include</i> directives should be generated in the test script.");
    include->insertItem(tr("Relative"), 0);
    include->insertItem(tr("Absolute"), 1);
    include->insertItem(tr("Same as source"), 2);
    group->addChild(include);
    group->addChild(pathBox(&c->insertedFiles, "Included Files", ot, Object, cpp,
                            "All files listed will be included by the generated .otd script."));
    group->addChild(line(&c->testDriverName, "Test driver name", jt, Java,
                         "Use this option to change the prefix of generated test class names."));
    auto* framework = made(new QDPropertyAttrComboInt(tr("Testing framework", jt), &c->javaFramework),
                           tr("Testing framework", jt), Java, "Specifies the Java target testing framework.");
    framework->insertItem(tr("j2me"), 0);
    framework->insertItem(tr("j2se"), 1);
    if (c->j2meRestriction.value()) framework->insertItem(tr("MIDlet"), 2);
    group->addChild(framework);
    group->addChild(line(&c->javaPrefix, "Test Class prefix", jt, Java,
                         "The class prefix is the prefix of all generated test classes"));

    QDPropertyGroup* boundaries = newGroup(tr("Test Boundaries", "Property Group Name"));
    group->addChild(boundaries);
    auto* simulated = pathBox(&c->simulatedFiles, "Simulated Files", "Files to be stubbed", Unit, cAda,
                              "Simulated files: the wizard analyzes the file and produces stub blocks in the test "
                              "script.(Expert Mode only)");
    auto* integrated = pathBox(&c->integratedFiles, "Integrated Files", "Files to be integrated", Unit, cAda,
                               "Integrated files: the wizard analyzes the file and generates test blocks in the test "
                               "script.(Expert Mode only)");
    auto* additional = pathBox(&c->additionalFiles, "Additional Files", "Files to be additional", Unit, cAda,
                               "Additional files: these are compiled with the test node, but are not analyzed.");
    auto* objectAdditional =
        made(new QDPropertyAttrPathBox(tr("Additional Files or Directories", "Files or directories to be additional"),
                                       &c->integratedFiles),
             tr("Additional Files or Directories", "Files or directories to be additional"), Object,
             "Additional files: these are compiled with the test node, but are not analyzed.(Expert Mode only)");
    objectAdditional->setButtonsMode(7);
    objectAdditional->setFilters(cpp);
    auto* javaSimulated = pathBox(&c->simulatedFiles, "Simulated Files", "Files to be stubbed", Java, java,
                                  "Simulated files: the wizard analyzes the file and produces stub blocks in the test "
                                  "script.(Expert Mode only)");
    for (QDProperty* p : {static_cast<QDProperty*>(simulated), static_cast<QDProperty*>(integrated),
                          static_cast<QDProperty*>(additional), static_cast<QDProperty*>(objectAdditional),
                          static_cast<QDProperty*>(javaSimulated)})
      boundaries->addChild(p);
    record.boundaryProperties << simulated << integrated << objectAdditional << javaSimulated;
  }
  m_groups.append(record);
  return root;
}

void QDStStartConfiguration::groupDeleted(QDPropertyGroup* group) {
  for (int i = 0; i < m_groups.size(); ++i)
    if (m_groups.at(i).group == group) m_groups.removeAt(i--);
  if (m_lastGroup == group) {
    m_lastGroup = nullptr;
    m_testNameProperty = m_testModeProperty = m_creationModeProperty = nullptr;
  }
}

void QDStStartConfiguration::setEnabledTestBoundaries(bool on) {
  for (const GroupRecord& r : std::as_const(m_groups))
    for (QDProperty* p : r.boundaryProperties) p->setReadOnly(!on);
}

void QDStStartConfiguration::write() {
  if (m_editedGeneralData && m_targetGeneralData && m_editedGeneralData != m_targetGeneralData)
    *m_targetGeneralData = *m_editedGeneralData;
  for (QDStStartComponentTesting* copy : std::as_const(m_startList)) {
    QDStStartComponentTesting* target = m_componentsByName.value(copy->name(), nullptr);
    if (target) *target = *copy;
  }
}
