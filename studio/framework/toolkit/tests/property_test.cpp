// Properties, stores, the serializer and the loader of definition files.
#include "toolkit/qdlogmonitor.h"
#include "toolkit/qdproperty.h"
#include "toolkit/qdpropertystore.h"
#include "test_stores.h"
#include "toolkit/qdres.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A sink that keeps the messages.
class Messages : public QDLogConsole {
public:
  Messages() : QDLogConsole(&m_stream, &m_stream) {}
  QString text() {
    m_stream.flush();
    return m_text;
  }

private:
  QString m_text;
  QTextStream m_stream{&m_text};
};

const QMap<QString, int> kSymbols{{"C", 0x1}, {"CPP", 0x2}, {"ADA", 0x4}, {"TEST", 0x100}, {"APP", 0x200}};
const QList<uint> kMasks{0xFF, 0xFF00};

QString fixture(const char* name) {
  return QStringLiteral(DV_TOOLKIT_TESTS "/resources/") + QLatin1String(name);
}

std::unique_ptr<QDPropertyMapGroup> loadText(const QByteArray& text, Messages& log) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.def"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  f.close();
  return std::unique_ptr<QDPropertyMapGroup>(QDPropertyMapLoader().load(path, kSymbols, kMasks, &log));
}

TEST(Properties, NewPropertiesHaveTheirDefaults) {
  QDPropertyMapLineEdit p(QStringLiteral("t"));
  EXPECT_TRUE(p.name().isEmpty());
  EXPECT_TRUE(p.whatThis().isEmpty());
  EXPECT_EQ(p.filterFlag(), 0xFFFFFFFFu);
  EXPECT_FALSE(p.readOnly());
  EXPECT_EQ(p.validator(), nullptr);
  EXPECT_TRUE(p.perlVarName().isEmpty());
  EXPECT_EQ(p.group(), nullptr);
  EXPECT_FALSE(p.hasInitValue());
  EXPECT_EQ(p.linkedWith(), nullptr);
  EXPECT_EQ(p.tag(), "t");
  EXPECT_EQ(p.createEditor(nullptr), nullptr);  // no widget library in this program
}

TEST(Properties, DisplayValuesFollowTheKind) {
  QDPropertyStore store;
  QDPropertyMapGroup root(QStringLiteral("root"));
  root.setPropertyStore(&store);
  auto* i = new QDPropertyMapInt(QStringLiteral("i"), 0, 100, 1);
  auto* combo = new QDPropertyMapComboInt(QStringLiteral("c"));
  auto* b = new QDPropertyMapBool(QStringLiteral("b"));
  auto* yn = new QDPropertyMapYesNo(QStringLiteral("y"));
  auto* list = new QDPropertyMapListBox(QStringLiteral("l"));
  auto* cs = new QDPropertyMapComboString(QStringLiteral("s"));
  for (QDProperty* p : std::initializer_list<QDProperty*>{i, combo, b, yn, list, cs}) root.addChild(p);
  i->setValue(20);
  EXPECT_EQ(i->displayValue(), "20");
  i->setSuffix(QStringLiteral(" ms"));
  EXPECT_EQ(i->displayValue(), "20 ms");
  combo->insertItem(QStringLiteral("zeta"), 1);
  combo->insertItem(QStringLiteral("alpha"), 1);
  combo->setValue(1);
  EXPECT_EQ(combo->displayValue(), "alpha");
  combo->setValue(7);
  EXPECT_EQ(combo->displayValue(), "<unable display value>");
  b->setValue(true);
  yn->setValue(true);
  EXPECT_EQ(b->displayValue(), "True");
  EXPECT_EQ(yn->displayValue(), "Yes");
  yn->setValue(false);
  EXPECT_EQ(yn->displayValue(), "No");
  list->setValue(QStringList{"a", "b"});
  EXPECT_EQ(list->displayValue(), "a,b");
  list->setValue(QStringList());
  EXPECT_EQ(list->displayValue(), "");
  // A value of the wrong type reads as the kind's empty value.
  store.setProperty(QStringLiteral("s"), 5);
  EXPECT_EQ(cs->value(), QVariant(QString("")));
  store.setProperty(QStringLiteral("i"), QStringLiteral("text"));
  EXPECT_FALSE(i->value().isValid());
}

TEST(Properties, GroupsCountFindAndReportOverrides) {
  QDPropertyStore store;
  QDPropertyMapGroup root(QStringLiteral("root"));
  auto* g1 = new QDPropertyMapGroup(QStringLiteral("g1"));
  auto* g2 = new QDPropertyMapGroup(QStringLiteral("g2"));
  auto* deep = new QDPropertyMapLineEdit(QStringLiteral("deep"));
  root.addChild(new QDPropertyMapLineEdit(QStringLiteral("a")));
  root.addChild(g1);
  root.addChild(new QDPropertyMapLineEdit(QStringLiteral("b")));
  root.addChild(g2);
  root.addChild(new QDPropertyMapLineEdit(QStringLiteral("c")));
  g1->addChild(deep);
  root.addChild(nullptr);
  root.setPropertyStore(&store);
  EXPECT_EQ(root.count(), 5);
  EXPECT_EQ(root.nbGroup(), 2);
  EXPECT_EQ(root.property(QStringLiteral("deep")), nullptr);
  EXPECT_EQ(g1->property(QStringLiteral("deep")), deep);
  EXPECT_FALSE(root.isOverriden());
  EXPECT_FALSE(QDPropertyGroup(QStringLiteral("empty")).isOverriden());
  deep->setValue(QStringLiteral("x"));
  EXPECT_TRUE(root.isOverriden());
  EXPECT_TRUE(g1->isOverriden());
  EXPECT_FALSE(g2->isOverriden());
  g1->removeChild(deep);
  EXPECT_EQ(deep->group(), nullptr);
  EXPECT_EQ(deep->value(), QVariant(QString("")));  // no store without a group
  delete deep;
}

TEST(PropertyStore, ValuesAreInheritedUntilSetAndAfterReset) {
  QDPropertyStore parent;
  parent.setProperty(QStringLiteral("x"), 5);
  ChildStore child(&parent);
  EXPECT_EQ(child.property(QStringLiteral("x")), QVariant(5));
  EXPECT_FALSE(child.hasProperty(QStringLiteral("x")));
  EXPECT_TRUE(child.propertyNames().isEmpty());
  child.setProperty(QStringLiteral("x"), 7);
  EXPECT_EQ(child.property(QStringLiteral("x")), QVariant(7));
  child.unsetProperty(QStringLiteral("x"));
  EXPECT_EQ(child.property(QStringLiteral("x")), QVariant(5));
  EXPECT_FALSE(child.property(QStringLiteral("nowhere")).isValid());
  child.setProperty(QStringLiteral("f"), 1.5f);
  EXPECT_EQ(child.property(QStringLiteral("f")).typeId(), QMetaType::Double);
  child.setProperty(QStringLiteral("c"), "text");
  EXPECT_EQ(child.property(QStringLiteral("c")).typeId(), QMetaType::QString);
  QDPropertyStore copy(child);
  copy.setProperty(QStringLiteral("c"), QStringLiteral("changed"));
  EXPECT_EQ(child.property(QStringLiteral("c")).toString(), "text");
}

TEST(PropertyDefinitions, LineEditsStoreOneSimplifiedLine) {
  QDPropertyStore store;
  QDPropertyMapGroup root(QStringLiteral("r"));
  auto* line = new QDPropertyMapLineEdit(QStringLiteral("l"));
  root.addChild(line);
  root.setPropertyStore(&store);
  line->setValue(QStringLiteral("  a \n   b  "));
  EXPECT_EQ(store.property(QStringLiteral("l")).toString(), "a b");
  EXPECT_FALSE(line->isResetable());
  ChildStore child(&store);
  root.setPropertyStore(&child);
  EXPECT_TRUE(line->isResetable());
  EXPECT_FALSE(line->isOverriden());
  EXPECT_EQ(line->value().toString(), "a b");
  line->setValue(QStringLiteral("own"));
  EXPECT_TRUE(line->isOverriden());
  line->reset();
  EXPECT_EQ(line->value().toString(), "a b");
}

TEST(PropertyDefinitionFile, LoadsTheTreeWithKindsFlagsAndInitialValues) {
  Messages log;
  std::unique_ptr<QDPropertyMapGroup> root(
      QDPropertyMapLoader().load(fixture("settings.def"), kSymbols, kMasks, &log));
  ASSERT_TRUE(root) << qPrintable(log.text());
  EXPECT_EQ(log.errorCount(), 0) << qPrintable(log.text());
  EXPECT_EQ(root->tag(), "Settings");
  // Sub-groups come before plain properties; each keeps the file order.
  ASSERT_EQ(root->count(), 2);
  auto* build = dynamic_cast<QDPropertyMapGroup*>(root->children()[0]);
  ASSERT_TRUE(build);
  QStringList tags;
  for (QDProperty* p : build->children()) tags << p->tag();
  EXPECT_EQ(tags, (QStringList{"Compiler", "flags", "debug", "keep", "includes", "sources", "output"}));
  auto* level = dynamic_cast<QDPropertyMapInt*>(root->property(QStringLiteral("level")));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->max(), 9);
  EXPECT_EQ(level->suffix(), " ms");
  EXPECT_EQ(level->initValue(), QVariant(3));
  auto* flags = build->property(QStringLiteral("flags"));
  EXPECT_EQ(flags->perlVarName(), "CFLAGS");
  EXPECT_EQ(flags->initValue(), QVariant(QString("-O2")));
  EXPECT_EQ(build->property(QStringLiteral("debug"))->initValue(), QVariant(1));
  EXPECT_TRUE(build->property(QStringLiteral("keep"))->readOnly());
  auto* compiler = dynamic_cast<QDPropertyGroup*>(build->property(QStringLiteral("Compiler")));
  ASSERT_TRUE(compiler);
  // ComboInt choices are offered in text order.
  auto* mode = dynamic_cast<QDPropertyMapComboInt*>(compiler->property(QStringLiteral("mode")));
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->content().keys(), (QStringList{"High", "Low"}));
  EXPECT_EQ(mode->content().value("Low"), 1);
  // apply keeps only the listed bits in the categories touched; unapply toggles.
  EXPECT_EQ(compiler->filterFlag(), 0xFFFFFF01u);
  EXPECT_EQ(compiler->property(QStringLiteral("lang"))->filterFlag(), 0xFFFFFF03u);
  EXPECT_EQ(build->property(QStringLiteral("includes"))->filterFlag(), 0xFFFFFFFBu);
  auto* sources = dynamic_cast<QDPropertyMapPathBox*>(build->property(QStringLiteral("sources")));
  ASSERT_TRUE(sources);
  EXPECT_EQ(sources->mode(), QDFileMode::ExistingFile);
  EXPECT_EQ(sources->buttonsMode(), 3);
  EXPECT_EQ(sources->filters(), (QStringList{"*.c", "*.h"}));
  auto* output = dynamic_cast<QDPropertyMapPathItem*>(build->property(QStringLiteral("output")));
  EXPECT_EQ(output->mode(), QDFileMode::Directory);
}

TEST(PropertyDefinitionFile, FaultyFilesAreReportedAndGiveNothing) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "0 Error(s) in property file"},
      {"x = ;", "1 Error(s) in property file"},
      {"other { }", "is not property definition file"},
      {"properties { property { type = \"Int\"; } }", "Property at line 1: the field path is required in property definition"},
      {"properties { property { path = \"R\"; } }", "Property at line 1: the field type is required in property definition"},
      {"properties { property { path = \"R\"; type = \"Float\"; } }", "Property at line 1: the type 'Float' is not expected"},
      {"properties { property { path = \"R/x\"; type = \"Int\"; } }", ": no group defined in the file"},
      {"properties {\n property { path = \"S\"; type = \"Group\"; }\n"
       " property { path = \"S/B/C\"; type = \"Group\"; }\n property { path = \"S/B\"; type = \"Group\"; }\n}",
       ": unable to find the group 'S/B/C'"},
      {"properties { property { path = \"S\"; type = \"Group\"; } property { path = \"T/x\"; type = \"Int\"; } }",
       ": unable to find the path 'T/x'"},
  };
  for (const auto& c : cases) {
    Messages log;
    EXPECT_EQ(loadText(c.text, log), nullptr) << c.text;
    EXPECT_GE(log.errorCount(), 1) << c.text;
    EXPECT_TRUE(log.text().contains(QLatin1String(c.message))) << c.text << "\n" << qPrintable(log.text());
  }
  Messages missing;
  EXPECT_EQ(QDPropertyMapLoader().load(QStringLiteral("/no/such.def"), kSymbols, kMasks, &missing), nullptr);
  EXPECT_EQ(missing.text(), "/no/such.def: not found");
}

TEST(PropertyDefinitionFile, UnknownSymbolsAreReportedButDoNotFail) {
  Messages log;
  auto root = loadText("properties { property { path = \"S\"; type = \"Group\"; }\n"
                       "property { path = \"S/x\"; type = \"Int\"; apply = ( \"NOPE\" ); } }",
                       log);
  ASSERT_TRUE(root);
  EXPECT_EQ(log.text(), "The value for filter 'NOPE' does not exist in the loader");
  auto* x = dynamic_cast<QDPropertyMapInt*>(root->property(QStringLiteral("x")));
  EXPECT_EQ(x->min(), 0);
  EXPECT_EQ(x->max(), -1);
  EXPECT_EQ(x->step(), 1);
}

TEST(PropertySerializer, ValuesGoToXmlAndComeBackThroughAParser) {
  Messages log;
  std::unique_ptr<QDPropertyMapGroup> root(QDPropertyMapLoader().load(fixture("settings.def"), kSymbols, kMasks, &log));
  ASSERT_TRUE(root);
  QDPropertyStore store;
  root->setPropertyStore(&store);
  auto* build = dynamic_cast<QDPropertyGroup*>(root->property(QStringLiteral("Build")));
  build->property(QStringLiteral("flags"))->setValue(QStringLiteral("-DX=\"a,b\" <c> & d"));
  build->property(QStringLiteral("includes"))->setValue(QStringList{"inc,1", "#comma#", "x<y"});
  build->property(QStringLiteral("debug"))->setValue(true);
  root->property(QStringLiteral("level"))->setValue(7);
  QString xml;
  QTextStream out(&xml);
  QDPropertySerializer().write(&store, root.get(), QStringLiteral("settings"), out, 0);
  out.flush();
  EXPECT_TRUE(xml.startsWith("<settings>\n  <flags>") && xml.contains("\n  <level>7</level>\n")) << qPrintable(xml);

  // An outside XML checker accepts the text.
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("s.xml")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml.toUtf8());
  file.close();
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file.fileName()});
  ASSERT_TRUE(xmllint.waitForFinished(10000));
  EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();

  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(xml));
  QDPropertyStore back;
  QDPropertySerializer().read(&back, root.get(), doc.documentElement());
  EXPECT_EQ(back.propertyNames(), store.propertyNames());
  for (const QString& key : store.propertyNames()) EXPECT_EQ(back.property(key), store.property(key)) << qPrintable(key);
}

TEST(PropertySerializer, OnlyOwnValuesAreWrittenAndMissingElementsKeepValues) {
  QDPropertyMapGroup root(QStringLiteral("r"));
  auto* sub = new QDPropertyMapGroup(QStringLiteral("sub"));
  root.addChild(new QDPropertyMapInt(QStringLiteral("a"), 0, 10, 1));
  root.addChild(sub);
  sub->addChild(new QDPropertyMapInt(QStringLiteral("b"), 0, 10, 1));
  QDPropertyStore parent;
  parent.setProperty(QStringLiteral("a"), 1);
  ChildStore store(&parent);
  QString xml;
  QTextStream out(&xml);
  QDPropertySerializer().write(&store, &root, QStringLiteral("v"), out, 1);
  out.flush();
  EXPECT_EQ(xml, "  <v>\n  </v>\n");
  store.setProperty(QStringLiteral("b"), 4);
  xml.clear();
  QDPropertySerializer().write(&store, &root, out, 2);
  out.flush();
  EXPECT_EQ(xml, "    <b>4</b>\n");

  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QStringLiteral("<v><b>9</b></v>")));
  store.setProperty(QStringLiteral("a"), 3);
  QDPropertySerializer().read(&store, &root, doc.documentElement());
  EXPECT_EQ(store.property(QStringLiteral("a")), QVariant(3));
  EXPECT_EQ(store.property(QStringLiteral("b")), QVariant(9));
}

TEST(PropertySerializer, ResourceGroupsAreReadUntilAPropertyIsMissing) {
  QDPropertyMapGroup root(QStringLiteral("r"));
  for (const char* tag : {"one", "two", "three", "four"}) root.addChild(new QDPropertyMapInt(QString::fromLatin1(tag), 0, 9, 1));
  std::unique_ptr<QDRes> res(QDRes::readText("g { one = 1; three = 3; four = 4; }", QStringLiteral("t")));
  QDPropertyStore store;
  QDPropertySerializer().read(&store, &root, res.get());
  EXPECT_EQ(store.propertyNames(), QStringList{"one"});
  QDPropertyMapGroup typed(QStringLiteral("t"));
  typed.addChild(new QDPropertyMapInt(QStringLiteral("n"), 0, 9, 1));
  typed.addChild(new QDPropertyMapLineEdit(QStringLiteral("s")));
  typed.addChild(new QDPropertyMapListBox(QStringLiteral("l")));
  typed.addChild(new QDPropertyMapBool(QStringLiteral("b")));
  res.reset(QDRes::readText("g { n = \"not a number\"; s = \"text\"; l = ( \"a\", \"b\" ); b = true; }", QStringLiteral("t")));
  QDPropertyStore store2;
  QDPropertySerializer().read(&store2, &typed, res.get());
  EXPECT_FALSE(store2.hasProperty(QStringLiteral("n")));
  EXPECT_EQ(store2.property(QStringLiteral("s")).toString(), "text");
  EXPECT_EQ(store2.property(QStringLiteral("l")).toStringList(), (QStringList{"a", "b"}));
  EXPECT_EQ(store2.property(QStringLiteral("b")), QVariant(true));
}

}  // namespace
